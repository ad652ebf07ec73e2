#pragma once
// The scene's one directional light, shining along its object's forward, plus the ambient light:
// a hemisphere (sky colour from above, ground colour from below) and a rim term that lifts
// silhouettes off the background on a small screen.
#include "platform/engine/Component.h"
#include "platform/render/LiveList.h"

namespace engine {

class Light : public Behaviour<Light> {
public:
    static constexpr const char* kTypeName = "Light";

    // Tuned so a face turned up to a sun 50 degrees high comes out near its own colour.
    Color color{1.0f, 0.96f, 0.9f, 1};
    float intensity = 0.7f;
    Color ambientSky{0.44f, 0.47f, 0.55f, 1};
    Color ambientGround{0.24f, 0.21f, 0.2f, 1};
    float rimStrength = 0.25f;
    // Darkness of the blob shadows under shadow casters, 0 (none) to 1 (black).
    float shadowStrength = 0.35f;

    Vector3 direction() const;
    // The first enabled light on an active object, or null (the renderer then uses a default from above).
    static Light* main();

    void OnEnable() override { listed_.Add(this); }
    void OnDisable() override { listed_.Remove(this); }
    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("intensity", intensity);
        f("ambientSky", ambientSky);
        f("ambientGround", ambientGround);
        f("rimStrength", rimStrength);
        f("shadowStrength", shadowStrength);
    }

private:
    LiveList<Light> listed_;
};

}  // namespace engine
