/*
 * Runs a frame without drawing. The counts restart from zero; when collecting, each camera's draw
 * items and particles are added up, so a piece gathered for two cameras counts twice, while
 * shadows and overlays are gathered once for the whole frame.
 */
#include "platform/render/NullRenderSystem.h"

namespace engine {

void NullRenderSystem::Render() {
    stats_ = {};
    if (collect_) {
        std::vector<DrawItem> opaque, transparent;
        std::vector<ParticleSystem*> systems;
        const std::vector<Camera*> cameras = Camera::allCameras();
        for (Camera* c : cameras) {
            ++stats_.cameras;
            Collect(*c, opaque, transparent);
            for (auto* list : {&opaque, &transparent})
                for (const DrawItem& d : *list) {
                    ++stats_.meshSubmissions;
                    stats_.triangles += d.mesh->triangleCount();
                }
            CollectParticles(*c, systems);
            for (ParticleSystem* p : systems) stats_.particles += p->particleCount();
        }
        std::vector<ShadowBlob> blobs;
        CollectShadows(blobs, cameras);
        stats_.shadowBlobs = static_cast<int>(blobs.size());
        PaintOverlays();
        stats_.quads2D = static_cast<int>(draw2D_.items().size());
    }
    // Runs whether or not anything was collected, so queued 2D items don't pile up over frames.
    draw2D_.Clear();
}

}  // namespace engine
