#pragma once
// The scene's one directional light, shining along its object's forward, plus the ambient light:
// a hemisphere (sky colour from above, ground colour from below) and a rim term that lifts
// silhouettes off the background on a small screen.
#include "platform/engine/Component.h"

namespace engine {

class Light : public Behaviour<Light> {
public:
    static constexpr const char* kTypeName = "Light";

    Color color{1.0f, 0.97f, 0.92f, 1};
    float intensity = 1.0f;
    Color ambientSky{0.55f, 0.6f, 0.7f, 1};
    Color ambientGround{0.3f, 0.27f, 0.25f, 1};
    float rimStrength = 0.25f;
    // Darkness of the blob shadows under shadow casters, 0 (none) to 1 (black).
    float shadowStrength = 0.45f;

    Vector3 direction() const;
    // The first light on an active object, or null (the renderer then uses a default from above).
    static Light* main();

    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("intensity", intensity);
        f("ambientSky", ambientSky);
        f("ambientGround", ambientGround);
        f("rimStrength", rimStrength);
        f("shadowStrength", shadowStrength);
    }
};

}  // namespace engine
