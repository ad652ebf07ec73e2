#pragma once
// A 3D point behind a UI rectangle: every frame (and on demand) it stands where the rectangle's
// centre is on the screen, `distance` in front of the camera, turned like the camera. 3D models
// shown on panels (shop pieces, the shop's preview, reward parts) stand at such points, so they stay
// on their rectangle whatever the screen's shape. A frame in which nothing the point comes from
// changed (screen size, the rectangles and canvas above, the camera, the object's own transform)
// does no layout.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class ScreenAnchor : public Behaviour<ScreenAnchor> {
public:
    static constexpr const char* kTypeName = "ScreenAnchor";

    Ref<RectTransform> rect;
    Ref<Camera> camera;  // the main camera when unset
    float distance = 1.5f;

    // Moves the object to the point now.
    void Place();

    void OnEnable() override { Place(); }
    void LateUpdate() override;
    void Fields(FieldVisitor& f) override;

private:
    // Everything the last placement came from, bit for bit (a copy differs in its own transform).
    void Inputs(std::vector<std::uint64_t>& out) const;
    std::vector<std::uint64_t> placedFrom_, scratch_;
};

}  // namespace engine
