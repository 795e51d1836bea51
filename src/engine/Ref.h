#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref;

// Base of what a Ref can point at: game objects and components. It carries a small flag
// that outlives it; the scene lowers the flag when the object or component leaves (a
// component at its removal, an object when it is freed at the end of the frame), and every
// handle reads the flag before it follows its pointer.
class RefTarget {
public:
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;

protected:
    RefTarget() = default;
    ~RefTarget() { *alive_ = false; }
    // Handles to this go null from now on, although the memory lives to the end of the frame.
    void markGone() { *alive_ = false; }

private:
    template <class>
    friend class Ref;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A checked handle to a game object or a component held across frames: get() is null once
// what it points at has left the scene, so a stale handle is detected instead of followed.
// It reads like a pointer and is as cheap to test; it never keeps its target alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { // NOLINT(google-explicit-constructor): a handle is set like a pointer
        if (target) {
            alive_ = static_cast<const RefTarget*>(target)->alive_;
            target_ = target;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) // NOLINT(google-explicit-constructor): as a derived pointer converts
        : Ref(other.get()) {}

    T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    T* operator->() const {
        T* t = get();
        assert(t && "Ref: the object or component is gone");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::shared_ptr<const bool> alive_;
    T* target_ = nullptr;
};

} // namespace engine
