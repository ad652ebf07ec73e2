/*
 * Picks what each camera draws and works out the blob shadows on the CPU. Collect first lays solid
 * boxes on an occlusion grid, then keeps the renderers that pass the layer, frustum and grid tests
 * and sorts them into two lists. Particle systems and shadow casters go through the same frustum
 * test, built from projection times view. Animation and overlays run from member copies of their
 * lists, because the code they call may change the originals.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/OcclusionGrid.h"

namespace engine {

void RenderSystem::Animate(float delta, float unscaledDelta) {
    // A system may destroy or disable others from nowhere here, but the list can change if a
    // simulation ever triggers callbacks; copy it to be safe.
    std::vector<ParticleSystem*>& systems = animating_;
    systems.assign(ParticleSystem::live().begin(), ParticleSystem::live().end());
    for (ParticleSystem* p : systems) p->Simulate(p->useUnscaledTime ? unscaledDelta : delta);
}

int RenderSystem::AddOverlay(std::function<void(Draw2D&)> paint) {
    // The id is stored before the return below advances it, so both values match: the first
    // overlay stores and returns 1. Removal gives no id back for reuse.
    overlays_.push_back({nextOverlay_, std::make_shared<const std::function<void(Draw2D&)>>(std::move(paint))});
    return nextOverlay_++;
}

void RenderSystem::RemoveOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.id == id; }),
                    overlays_.end());
}

void RenderSystem::PaintOverlays() {
    // A paint may add or remove overlays: it runs from the pass's own list (its calls shared, not copied).
    painting_.assign(overlays_.begin(), overlays_.end());
    // An overlay added during this pass first runs in the next one, and one removed during it
    // still runs, kept alive by the shared pointer. The second test matters because calling an
    // empty std::function throws.
    for (const Overlay& o : painting_)
        if (o.paint && *o.paint) (*o.paint)(draw2D_);
    painting_.clear();
}

namespace {

bool InLayers(const Camera& c, const GameObject& o) {
    int layer = o.layer();
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined. Layer 5 is seen with mask 0x20.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(c.cullingMask) >> layer & 1u);
}

// Frustum planes from the view-projection matrix (Gribb and Hartmann); inside when all distances >= 0.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& vp) {
        // glm indexes matrices by column, so after the transpose m[i] is row i, which the plane
        // sums need.
        Matrix4 m = glm::transpose(vp);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
    }
    // r is the box's half-size along the plane normal, so a box is rejected only when it lies
    // wholly behind one plane. With n = (1, 0, 0), a centre at distance -2 and extents.x = 3, the
    // sum is 1 and the box stays. The planes need no normalising, since both terms scale alike and
    // only the sign counts.
    bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            Vector3 n(p);
            float r = b.extents.x * std::fabs(n.x) + b.extents.y * std::fabs(n.y) + b.extents.z * std::fabs(n.z);
            if (glm::dot(n, b.center) + p.w + r < 0) return false;
        }
        return true;
    }
};

}  // namespace

void RenderSystem::CollectOccluders(const Camera& camera, OcclusionGrid& grid) {
    const Matrix4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Frustum frustum(viewProj);
    grid.Begin(viewProj);
    for (MeshRenderer* r : MeshRenderer::live()) {
        // An occluder box without volume means the renderer hides nothing.
        if (r->occluder.extents.x <= 0 || r->occluder.extents.y <= 0 || r->occluder.extents.z <= 0) continue;
        const Material* mat = r->material().get();
        if (!r->isActiveAndEnabled() || !InLayers(camera, r->gameObject()) || !mat || mat->transparent || mat->color.a < 0.999f ||
            !r->mesh() || r->mesh()->triangleCount() == 0)
            continue;
        const Matrix4 model = r->RenderMatrix();
        if (frustum.Sees(r->occluder.Transformed(model))) grid.AddBox(model, r->occluder, r->mesh()->bounds());
    }
}

void RenderSystem::Collect(const Camera& camera, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent,
                           OcclusionGrid* out, bool occludersLaid) {
    opaque.clear();
    transparent.clear();
    const Matrix4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Frustum frustum(viewProj);
    Vector3 eye = camera.transform().position(), fwd = camera.transform().forward();
    // What solid boxes in view hide is left out: the rasteriser would fill it only to reject it.
    OcclusionGrid local;
    OcclusionGrid& grid = out ? *out : local;
    // The grid must be filled before Hides is asked below. occludersLaid counts only together with
    // a caller's grid, as the local one starts out unfilled.
    if (!out || !occludersLaid) CollectOccluders(camera, grid);
    for (MeshRenderer* r : MeshRenderer::live()) {
        if (!r->isActiveAndEnabled() || !InLayers(camera, r->gameObject())) continue;
        Mesh* mesh = r->mesh();
        Material* mat = r->material().get();
        if (!mesh || !mat || mesh->triangleCount() == 0) continue;
        Matrix4 model = r->RenderMatrix();
        Bounds wb = mesh->bounds().Transformed(model);
        if (!frustum.Sees(wb) || grid.Hides(wb)) continue;
        if (!r->isStatic && (r->lodMesh || r->farLodMesh)) {
            const float away = glm::length(wb.center - eye);
            // The far level is tried last and so wins when both distances are passed: with 10 and
            // 30, an object 20 away gets lodMesh and one 40 away farLodMesh. A distance of 0
            // switches a level off.
            auto use = [&](const MeshPtr& lod, float from) {
                if (lod && from > 0 && lod->triangleCount() > 0 && away > from) mesh = lod.get();
            };
            use(r->lodMesh, r->lodDistance);
            use(r->farLodMesh, r->farLodDistance);
        }
        // Depth along the view direction, not straight-line distance: an offset of (3, 0, 4) with
        // forward +z gives 4, not 5.
        DrawItem item{r, mesh, mat, model, glm::dot(wb.center - eye, fwd)};
        // Asked of the mesh chosen above, with the view direction turned into its own space.
        if (!mesh->drawOrders.empty()) item.order = mesh->DrawOrderFor(glm::inverse(glm::mat3(model)) * (wb.center - eye));
        (mat->transparent || mat->color.a < 0.999f ? transparent : opaque).push_back(item);
    }
    // Near surfaces first let the depth test reject what lies behind them; blending needs the
    // reverse order.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

namespace {

// The box around a system's live particles in world space, sizes included.
Bounds ParticleBounds(const ParticleSystem& p) {
    const bool local = p.simulationSpace == ParticleSystem::SimulationSpace::Local;
    const Matrix4 toWorld = local ? p.transform().localToWorldMatrix() : Matrix4(1);
    // Starts inverted so the first particle sets both corners. Without particles it would stay
    // inverted, so CollectParticles tests the count first.
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& q : p.particles()) {
        Vector3 c = local ? Vector3(toWorld * Vector4(q.position, 1)) : q.position;
        lo = glm::min(lo, c - Vector3(q.size * 0.5f));
        hi = glm::max(hi, c + Vector3(q.size * 0.5f));
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace

void RenderSystem::CollectParticles(const Camera& camera, std::vector<ParticleSystem*>& out) {
    out.clear();
    Frustum frustum(camera.projectionMatrix() * camera.worldToCameraMatrix());
    for (ParticleSystem* p : ParticleSystem::live())
        if (p->particleCount() > 0 && p->isActiveAndEnabled() && InLayers(camera, p->gameObject()) &&
            frustum.Sees(ParticleBounds(*p)))
            out.push_back(p);
    Vector3 eye = camera.transform().position();
    std::sort(out.begin(), out.end(), [&](ParticleSystem* a, ParticleSystem* b) {
        return math::SqrMagnitude(a->transform().position() - eye) > math::SqrMagnitude(b->transform().position() - eye);
    });
}

void RenderSystem::CollectShadows(std::vector<ShadowBlob>& out, const std::vector<Camera*>& cameras) {
    out.clear();
    const auto& all = MeshRenderer::live();
    bool any = false;
    for (MeshRenderer* r : all) any = any || r->castShadows;
    if (!any) return;
    Light* light = Light::main();
    float strength = light ? light->shadowStrength : 0.35f;
    if (strength <= 0) return;
    struct Receiver {
        MeshRenderer* r;
        Bounds bounds;
    };
    // The thread's lists, kept from frame to frame.
    thread_local std::vector<Receiver> receivers;
    // Pointers left from an earlier call may be stale; clearing drops them but keeps the capacity.
    receivers.clear();
    for (MeshRenderer* r : all)
        if (r->receiveShadows && !r->castShadows && r->isActiveAndEnabled() && r->mesh() && r->material() &&
            !r->material()->transparent)
            receivers.push_back({r, r->bounds()});
    constexpr float kReach = 12;  // no blob for casters higher than this above their receiver
    thread_local std::vector<Frustum> views;
    views.clear();
    for (const Camera* c : cameras) views.emplace_back(c->projectionMatrix() * c->worldToCameraMatrix());
    for (MeshRenderer* caster : all) {
        if (!caster->castShadows || !caster->isActiveAndEnabled() || !caster->mesh()) continue;
        Bounds cb = caster->bounds();
        if (!views.empty()) {
            // Where its blob can be: down to kReach below it and as wide as the widest blob.
            float size = std::max(cb.extents.x, cb.extents.z), spread = size * (1.5f + 0.15f * kReach);
            // The widest blob factor is 1.5 + 0.15 * 12 = 3.3, so a caster with half-width 0.5
            // reaches 1.65 to each side.
            Bounds reach = Bounds::FromMinMax(cb.min() - Vector3(spread, kReach, spread), cb.max() + Vector3(spread, 0, spread));
            if (std::none_of(views.begin(), views.end(), [&](const Frustum& f) { return f.Sees(reach); })) continue;
        }
        // Starting slightly above the caster's bottom lets the ray still meet a floor it rests on.
        Ray down{Vector3(cb.center.x, cb.min().y + 0.01f, cb.center.z), Vector3(0, -1, 0)};
        float best = kReach;
        Vector3 hitNormal(0, 1, 0);
        bool hit = false;
        for (const Receiver& rc : receivers) {
            float d;
            if (!rc.bounds.IntersectRay(down, d) || d >= best) continue;
            // Into the receiver's mesh space; distances are measured again in the world.
            Matrix4 toWorld = rc.r->RenderMatrix();
            Matrix4 toLocal = glm::inverse(toWorld);
            // Scale changes lengths, so the direction is normalised again and t counts mesh units:
            // at scale 2, a world drop of 4 gives t = 2.
            Ray local{Vector3(toLocal * Vector4(down.origin, 1)), math::Normalized(glm::mat3(toLocal) * down.direction)};
            float t;
            Vector3 n;
            if (!rc.r->mesh()->Raycast(local, 1e9f, t, &n)) continue;
            Vector3 p = Vector3(toWorld * Vector4(local.GetPoint(t), 1));
            float dist = glm::length(p - down.origin);
            if (dist >= best) continue;
            n = math::Normalized(glm::transpose(glm::inverse(glm::mat3(toWorld))) * n);
            if (n.y < 0) n = -n;
            // Rejects slopes steeper than about 72 degrees. best stays unchanged, so another
            // receiver further down can still take the blob.
            if (n.y < 0.3f) continue;  // walls take no blob
            best = dist;
            hitNormal = n;
            hit = true;
        }
        if (!hit) continue;
        float size = std::max(cb.extents.x, cb.extents.z);
        // At 6 below the caster fade is 0.5, so alpha is a quarter of strength, and a half-width
        // of 0.5 gives radius 1.2. The small lift along the normal keeps the disc from flickering
        // against its surface.
        float fade = 1 - best / kReach;
        out.push_back({down.GetPoint(best) + hitNormal * 0.015f, hitNormal, size * (1.5f + 0.15f * best),
                       strength * fade * fade});
    }
}

}  // namespace engine
