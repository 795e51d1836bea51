#pragma once

// The one error convention for reading outside input (files, arguments, scripts): a
// function gives back either its value or an Error with a message and, for text input, the
// line it concerns. Header-only and standard library only, so that every layer may use it.

#include <cassert>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

struct Error {
    std::string message;
    int line = 0; // counted from 1 as editors count; 0 when no line applies

    // "file:line: message", or "file: message" without a line: the form tools print.
    std::string at(std::string_view file) const {
        std::string text(file);
        if (line > 0) text += ":" + std::to_string(line);
        return text + ": " + message;
    }
};

// A value or an Error. Built from either, implicitly, so a function can `return value;` or
// `return Error{"...", line};`.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(data_);
    }
    const T& value() const& {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(data_);
    }
    T&& value() && {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(std::move(data_));
    }

    const Error& error() const {
        assert(!ok() && "error() of a good Result");
        return std::get<1>(data_);
    }

private:
    std::variant<T, Error> data_;
};

// Success without a value, or an Error. A default-constructed Result<void> is a success.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    const Error& error() const {
        assert(failed_ && "error() of a good Result");
        return error_;
    }

private:
    Error error_;
    bool failed_ = false;
};

} // namespace engine
