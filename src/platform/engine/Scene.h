#pragma once
// The active scene as callers see it, and the build list entries that make scenes.
#include <functional>
#include <string>

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
};

struct SceneEntry {
    std::string name;
    std::function<void()> build;  // creates the scene's objects
};

}  // namespace engine
