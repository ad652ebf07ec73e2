#pragma once
// Named layers. Layer 5, "UI", holds 3D models shown on UI panels: the canvas camera draws it over
// the panels, the main camera leaves it out.
#include <string_view>

namespace engine::Layers {

inline constexpr int Default = 0;
inline constexpr int UI = 5;

// The layer of a name ("Default", "UI"), or -1.
constexpr int NameToLayer(std::string_view name) {
    return name == "Default" ? Default : name == "UI" ? UI : -1;
}

}  // namespace engine::Layers
