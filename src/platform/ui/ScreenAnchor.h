#pragma once
// A 3D point behind a UI rectangle: every frame (and on demand) it stands where the rectangle's
// centre is on the screen, `distance` in front of the camera, turned like the camera. 3D models
// shown on panels (shop pieces, the shop's preview, reward parts) stand at such points, so they stay
// on their rectangle whatever the screen's shape. The rectangle's centre is laid out again only in a
// frame where the screen size or a rectangle or canvas above it changed.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class ScreenAnchor : public Behaviour<ScreenAnchor> {
public:
    static constexpr const char* kTypeName = "ScreenAnchor";

    Ref<RectTransform> rect;
    Ref<Camera> camera;  // the main camera when unset
    float distance = 1.5f;

    // Moves the object to the point now, laying the rectangle out afresh.
    void Place();

    void OnEnable() override { Place(); }
    void LateUpdate() override { PlaceAt(Center(false)); }
    void Fields(FieldVisitor& f) override;

private:
    struct Link {
        Ref<RectTransform> rect;
        Ref<Canvas> canvas;
        bool hasRect, hasCanvas;
    };
    // The rectangle's screen centre, from the last layout while nothing it comes from changed.
    Vector2 Center(bool fresh);
    void PlaceAt(const Vector2& center);
    // The screen size and, bit for bit, the layout fields of every rectangle and canvas on the chain;
    // false when one of them is gone.
    bool LayoutInputs(std::vector<std::uint64_t>& out) const;

    // Taken again when the rectangle changes or its transform's stamp does (a move or a new parent
    // anywhere above it), so a frame looks up no components.
    std::vector<Link> chain_;
    const RectTransform* chainOf_ = nullptr;
    std::uint64_t chainStamp_ = 0;
    std::vector<std::uint64_t> laidOutFrom_, scratch_;
    Vector2 center_{0};
};

}  // namespace engine
