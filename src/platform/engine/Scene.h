#pragma once
// The active scene as callers see it, and the build list entries that make scenes.
#include <functional>
#include <string>
#include <utility>

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
};

struct SceneEntry {
    SceneEntry() = default;
    SceneEntry(std::string name, std::function<void()> build, std::function<bool(std::string& error)> check = {})
        : name(std::move(name)), build(std::move(build)), check(std::move(check)) {}

    std::string name;
    std::function<void()> build;  // creates the scene's objects
    // Optional: run before the current scene is torn down; a scene that fails it is not loaded and the
    // current one stays (a bad level file must not leave the player in an empty world).
    std::function<bool(std::string& error)> check;
};

}  // namespace engine
