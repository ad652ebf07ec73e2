/*
 * Builds the template on first use and hands out the same one for as long as it lives. Bone
 * origins are summed up first, then each bone gets a piece at its origin, listed in kHumanoid
 * order, and the two path curves come last.
 */
#include "content/levels/AssemblyAnimation.h"

#include <array>

#include "content/HumanoidShape.h"
#include "content/looks/CourseLooks.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using engine::Vector3;

namespace {
// Wave of each body part: extremities gather first, the head last.
constexpr std::array<int, 15> kPriority = {1, 2, 3, 4, 2, 3, 4, 1, 0, 2, 3, 4, 2, 3, 4};
}  // namespace

game::Parts& PartsAnimationTemplate() {
    static engine::Ref<game::Parts> cache;
    // The Ref turns null when the template is destroyed, so the next call builds a new one instead
    // of returning a dead object.
    if (game::Parts* made = cache.get()) return *made;
    engine::GameObject& root = engine::Engine::Current().CreateTemplate("PartsAnimation");
    auto& parts = root.AddComponent<game::Parts>();
    engine::GameObject& holder = engine::GameObject::Create("Pieces", &root.transform());
    holder.transform().SetLocalScale(Vector3(0.1f));

    // Bone origins of the standing body, relative to the pelvis.
    std::array<Vector3, 15> origin{};
    // A parent must come before its children in kHumanoid, because its origin is read here already
    // summed. The arrays hold fifteen entries, so the table may not have more.
    for (std::size_t i = 0; i < kHumanoid.size(); ++i) {
        const HumanoidBone& bone = kHumanoid[i];
        origin[i] = bone.parent < 0 ? Vector3(0) : origin[static_cast<std::size_t>(bone.parent)] + bone.joint;
    }
    for (std::size_t i = 0; i < kHumanoid.size(); ++i) {
        const HumanoidBone& bone = kHumanoid[i];
        engine::GameObject& piece = engine::GameObject::Create(bone.name, &holder.transform());
        // This is a world position, so the holder's scale does not shrink the layout: a height of
        // 0.4 becomes 4 in local units.
        piece.transform().SetPosition(origin[i]);
        // A stand-in shape where the part sits; the player's own mesh replaces it.
        Vector3 size = bone.shape == BoneShape::Box ? bone.size
                       : bone.shape == BoneShape::Sphere ? Vector3(bone.size.x * 2)
                                                         : Vector3(bone.size.x * 2, bone.size.y, bone.size.x * 2);
        // Ten times the size under the holder's 0.1 scale comes out at body size: a 0.3 box is
        // built as 3 and shows as 0.3.
        piece.AddComponent<engine::MeshFilter>().mesh =
            engine::MeshBuilder().Add(engine::MeshBuilder::Box(size * 10.0f), bone.center * 10.0f, engine::math::Identity())
                .BuildShared();
        piece.AddComponent<engine::MeshRenderer>().SetMaterial(CourseMaterial());
        // Kinematic, so gravity and collisions leave the piece where it is put.
        piece.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        auto& part = piece.AddComponent<game::Part>();
        part.Priority = kPriority[i];
        parts._parts.emplace_back(&part);
    }
    // X starts slowly, 0.12 at a quarter of the way, and ends at 1; Y peaks at 1.5 halfway and is
    // back at 0 by the end.
    parts._curveX = {{0, 0.25f, 0.5f, 0.75f, 1}, {0, 0.12f, 0.45f, 0.82f, 1}};
    parts._curveY = {{0, 0.25f, 0.5f, 0.75f, 1}, {0, 1.1f, 1.5f, 1.1f, 0}};
    cache = &parts;
    return parts;
}

}  // namespace content
