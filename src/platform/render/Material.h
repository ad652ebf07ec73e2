#pragma once
// How a surface is shaded: a colour multiplied with the mesh's vertex colours, optionally
// transparent (sorted back to front, alpha from the colour) or unlit (emissive, ignores the light).
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

struct Material {
    std::string name = "Material";
    Color color{1, 1, 1, 1};
    bool transparent = false;
    bool unlit = false;
    // Added to the lit colour: a glow that survives shadow and the dark side.
    Color emission{0, 0, 0, 1};
    bool doubleSided = false;

    static std::shared_ptr<Material> Create(Color color, bool transparent = false, bool unlit = false) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->transparent = transparent;
        m->unlit = unlit;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
