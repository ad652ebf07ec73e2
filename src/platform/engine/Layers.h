#pragma once
// Named layers. Layer 5, "UI", holds 3D models shown on UI panels: the canvas camera draws it over
// the panels, the main camera leaves it out. Layer 31, "Parked", holds pooled pieces waiting for
// use: the physics world keeps their bodies but pairs them with nothing and no query sees them.
#include <string_view>

namespace engine::Layers {

inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int Parked = 31;

// The layer of a name ("Default", "UI"), or -1.
constexpr int NameToLayer(std::string_view name) {
    return name == "Default" ? Default : name == "UI" ? UI : name == "Parked" ? Parked : -1;
}

}  // namespace engine::Layers
