#pragma once
// The root of a UI tree: scales its elements from a 1080x1920 reference resolution to the screen
// (matching width, height or a blend of the two) and orders itself among other canvases.
// Overlay mode draws over every camera. Camera mode names the camera the UI belongs to (screen
// conversions use it) and is drawn over the scene the same way; without a camera it is overlay.
// A canvas inside another canvas is laid out as a plain element of the outer one.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/LiveList.h"
#include "platform/render/Rect.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas : public Behaviour<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";

    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    Vector2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height; between, a blend in log space.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // higher draws later (on top) and is hit first

    bool isRootCanvas() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen pixels the canvas covers.
    Rect pixelRect() const;
    // Its size in canvas units.
    Vector2 size() const;
    // The camera that sees this canvas: worldCamera in camera mode, else none.
    Camera* eventCamera() const;

    // Root rect and map (used by RectTransform).
    void RootLayout(Rect& rect, Affine2D& map) const;

    // Root canvases enabled on active objects, lowest sortingOrder first (ties: first enabled first).
    static std::vector<Canvas*> RootCanvases();
    // The same into `out`, whose storage is kept.
    static void RootCanvases(std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

private:
    LiveList<Canvas> listed_;
};

}  // namespace engine
