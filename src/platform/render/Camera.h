#pragma once
// A view into the scene. View space follows the engine: x right, y up, looking along +z; the
// projection turns that into GL's clip space. Screen points are pixels with the origin at the
// bottom-left of the screen (or of the target texture); their z is the distance along the camera's
// forward. Everything here is plain math, so it works headless at the configured screen size.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/LiveList.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderTexture.h"

namespace engine {

class Camera : public Behaviour<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    enum class ClearFlags { Sky, SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    // Cameras draw in rising depth; those with a target texture draw before the screen ones.
    float depth = 0;
    ClearFlags clearFlags = ClearFlags::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Color skyTop{0.36f, 0.62f, 0.95f, 1};
    Color skyHorizon{0.86f, 0.93f, 1.0f, 1};
    Color skyBottom{0.72f, 0.8f, 0.9f, 1};
    // Distance fog towards skyHorizon between these distances; none while fogEnd <= fogStart.
    float fogStart = 0, fogEnd = 0;
    // Layers drawn (bit n = layer n).
    int cullingMask = ~0;
    // Draws after the UI, over it: the canvas camera shows the 3D models of the panels this way.
    bool drawsOverUI = false;
    RenderTexturePtr targetTexture;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to view space (x right, y up, z forward); the camera's scale is ignored.
    Matrix4 worldToCameraMatrix() const;
    // View space to GL clip space.
    Matrix4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // (x, y) in pixels, z = distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    // Viewport points: (0, 0) bottom-left to (1, 1) top-right.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

    // The enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects in drawing order.
    static std::vector<Camera*> allCameras();
    // The same into `out`, whose storage is kept.
    static void allCameras(std::vector<Camera*>& out);

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("fieldOfView", fieldOfView);
        f("nearClipPlane", nearClipPlane);
        f("farClipPlane", farClipPlane);
        f("orthographic", orthographic);
        f("orthographicSize", orthographicSize);
        f("depth", depth);
        f("clearFlags", clearFlags);
        f("backgroundColor", backgroundColor);
        f("skyTop", skyTop);
        f("skyHorizon", skyHorizon);
        f("skyBottom", skyBottom);
        f("fogStart", fogStart);
        f("fogEnd", fogEnd);
        f("cullingMask", cullingMask);
        f("drawsOverUI", drawsOverUI);
    }

private:
    LiveList<Camera> listed_;
};

}  // namespace engine
