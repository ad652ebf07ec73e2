#pragma once
// The frame's drawing service. This base gathers what each camera sees (enabled renderers on active
// objects, in the camera's layers and view), steps the particle systems in Animate, computes the
// blob shadows and holds the 2D queue; NullRenderSystem (headless) and GLRenderSystem draw it.
//
// Shadows: every renderer with castShadows gets a soft dark disc on the nearest shadow receiver
// straight below its bounds (a ray against the receivers' triangles), lying on that surface, wider
// and fainter the higher the caster floats. Casters never receive blobs themselves.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/System.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OcclusionGrid.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

struct RenderStats {
    int cameras = 0;
    int meshSubmissions = 0;  // renderers submitted, summed over cameras
    int triangles = 0;
    int particles = 0;
    int shadowBlobs = 0;
    int quads2D = 0;
    int drawCalls = 0;  // GL only
    int drawCalls2D = 0;     // GL only: of drawCalls, those of the 2D queue
    int picturesInPlace = 0; // GL only: camera pictures drawn by their cameras straight onto the screen
    int prescaled2D = 0;     // GL only: 2D quads drawn from a copy resampled at their size
    int rowsUnderUI = 0;     // GL only: screen rows that opaque 2D strips overwrite, left out by the cameras under them
    double pixels2D = 0;     // screen pixels the 2D queue's quads cover, summed (overdraw counts again)
    double uiMs = 0;         // GL with timeUI only: the 2D queue alone, finished
    double uiCpuMs = 0;      // the same in processor time, every thread of the process
};

struct DrawItem {
    MeshRenderer* renderer;
    Mesh* mesh;
    Material* material;
    Matrix4 model;
    float distance;  // from the camera, along its forward
    int order = -1;  // which of the mesh's draw orders suits the view (-1: its indices)
};

struct ShadowBlob {
    Vector3 center;
    Vector3 normal;
    float radius;
    float alpha;
};

class RenderSystem : public System {
public:
    void Animate(float delta, float unscaledDelta) override;

    // The 2D queue (see Draw2D); emptied after each frame.
    Draw2D& draw2D() { return draw2D_; }
    // `paint` is called every frame before the 2D queue is drawn (the GL renderer calls it before the
    // cameras draw, so it knows which picture a camera may draw in place); returns an id.
    int AddOverlay(std::function<void(Draw2D&)> paint);
    void RemoveOverlay(int id);

    const RenderStats& stats() const { return stats_; }

    // What `camera` draws: opaque items nearest first, transparent ones farthest first; an item whose
    // mesh has draw orders names the one for the camera's view of it (see Mesh::drawOrders). With
    // `grid`, the solid boxes in view are left on it (what the sky need not fill); `occludersLaid`:
    // CollectOccluders laid them on `grid` already, for this camera as it is now.
    static void Collect(const Camera& camera, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent,
                        OcclusionGrid* grid = nullptr, bool occludersLaid = false);
    // The solid boxes of `camera`'s view on `grid` (Collect's first pass, which the sky needs alone).
    static void CollectOccluders(const Camera& camera, OcclusionGrid& grid);
    // Particle systems with live particles in the camera's layers and view, farthest first.
    static void CollectParticles(const Camera& camera, std::vector<ParticleSystem*>& out);
    // With `cameras`, casters whose blob could not land in any of their views are skipped (no rays).
    static void CollectShadows(std::vector<ShadowBlob>& out, const std::vector<Camera*>& cameras = {});

protected:
    // Runs the overlays into draw2D().
    void PaintOverlays();

    RenderStats stats_;
    Draw2D draw2D_;

private:
    struct Overlay {
        int id;
        std::shared_ptr<const std::function<void(Draw2D&)>> paint;
    };
    std::vector<Overlay> overlays_, painting_;
    std::vector<ParticleSystem*> animating_;  // Animate's copy of the live list, kept
    int nextOverlay_ = 1;
};

}  // namespace engine
