/*
 * Turns a camera's fields and transform into matrices, points and rays, and finds the main camera
 * and the drawing order from the list that OnEnable and OnDisable keep. World points pass through
 * the view matrix and the projection to viewport 0..1, then to pixels. The way back undoes the
 * projection by hand instead of inverting the matrix, so projectionMatrix and ViewportToWorldPoint
 * must change together.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/SmallSort.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"

namespace engine {

static std::vector<Camera*>& Registry() { return LiveList<Camera>::All(); }

void Camera::OnEnable() { listed_.Add(this); }
void Camera::OnDisable() { listed_.Remove(this); }

// With several tagged cameras the first in list order wins, whatever their depth.
Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    const auto& all = Registry();
    out.assign(all.begin(), all.end());
    // Two keys, target texture first and then depth; the stable sort leaves cameras of equal depth
    // in list order.
    StableSortInPlace(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::worldToCameraMatrix() const {
    Matrix4 camToWorld = glm::translate(Matrix4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(camToWorld);
}

namespace {
struct Planes {
    float n, f;
};
Planes ClipPlanes(const Camera& c) {
    // Keeps n above zero and f beyond it, so the projection never divides by f - n = 0: near 0 and
    // far 0 become 0.0001 and 0.0001001.
    float n = std::max(c.nearClipPlane, 1e-4f);
    float f = std::max(c.farClipPlane, n * 1.001f);
    return {n, f};
}
float FocalY(const Camera& c) {
    // The clamp stays clear of 0 and 180 degrees, where the tangent is zero or unbounded; 60
    // degrees gives 1 / tan(30) = 1.732.
    float fov = math::Clamp(c.fieldOfView, 0.01f, 179.0f);
    return 1.0f / std::tan(0.5f * fov * math::kDeg2Rad);
}
}  // namespace

Matrix4 Camera::projectionMatrix() const {
    // GL looks down -z with x right; our view space looks down +z with x right, so depth enters
    // with the opposite sign of the usual matrices and w = +z.
    auto [n, f] = ClipPlanes(*this);
    Matrix4 p(0.0f);
    if (orthographic) {
        float size = std::max(orthographicSize, 1e-4f);
        p[0][0] = 1.0f / (size * aspect());
        p[1][1] = 1.0f / size;
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1;
    } else {
        float fy = FocalY(*this);
        p[0][0] = fy / aspect();
        p[1][1] = fy;
        // With w = z, depth n gives -n / n = -1 and depth f gives f / f = 1, the ends of GL's
        // range.
        p[2][2] = (f + n) / (f - n);
        p[2][3] = 1;
        p[3][2] = -2 * f * n / (f - n);
    }
    return p;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 v = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * v;
    // In perspective w is zero in the camera's own plane and negative behind it, where x and y
    // come out mirrored; only the returned z tells such points apart.
    float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, z = viewport.z;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, z};
    } else {
        float fy = FocalY(*this);
        // Solves clip.y / w = fy * y / z for y: at 60 degrees, the top edge (ny = 1) at depth 10
        // is 10 / 1.732 = 5.77 up.
        view = {nx * aspect() / fy * z, ny / fy * z, z};
    }
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    auto [n, f] = ClipPlanes(*this);
    // Two depths under the same pixel give the direction, so orthographic rays come out parallel
    // without a case of their own.
    Vector3 a = ScreenToWorldPoint({screen.x, screen.y, n});
    Vector3 b = ScreenToWorldPoint({screen.x, screen.y, n + 1});
    return {a, math::Normalized(b - a)};
}

}  // namespace engine
