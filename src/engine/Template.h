#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// An object template: a named recipe that fills a fresh object with its components and
// children. Templates are registered with Resources under a resource path ("props/lamp").
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
};

} // namespace engine
