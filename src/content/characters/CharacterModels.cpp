/*
 * Makes the skinned pieces a character is drawn with, one per body part. The skeleton model is
 * bound to bones the caller passes in, while a skin's template brings its own bones and is cached
 * until its scene goes. Both create their pieces in body-part order and name them after the bones,
 * which is how skin piece, skeleton piece and ragdoll part are matched.
 */
#include "content/characters/CharacterModels.h"

#include <cctype>

#include "content/HumanoidShape.h"
#include "content/looks/SkeletonModel.h"
#include "content/looks/SkinModels.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace content {

namespace {

// The piece hangs below the model, not below its bone, and follows the bone through the renderer.
// With a single bone in the list the mesh moves rigidly.
engine::SkinnedMeshRenderer& AddPiece(engine::Transform& parent, const std::string& name, engine::Transform& bone,
                                      engine::MeshPtr mesh, engine::MaterialPtr material) {
    engine::GameObject& piece = engine::GameObject::Create(name, &parent);
    piece.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = piece.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.rootBone = &bone;
    renderer.bones = {engine::Ref<engine::Transform>(&bone)};
    renderer.sharedMaterials = {std::move(material)};
    renderer.castShadows = true;
    return renderer;
}

// "Box", "HaggyWaggie": the skin's name as it starts a piece's name.
std::string SkinTitle(game::SkinName skin) {
    std::string s = game::SkinNameText(skin);
    // toupper is undefined for negative values, hence the step through unsigned char.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace

std::string SkeletonPieceObjectName(int bodyPart) {
    if (bodyPart < 0 || bodyPart >= 15) return "";
    return std::string("Skeleton") + kHumanoid[static_cast<std::size_t>(bodyPart)].name;
}

std::string SkinPieceObjectName(game::SkinName skin, int bodyPart) {
    if (bodyPart < 0 || bodyPart >= 15) return "";
    return SkinTitle(skin) + kHumanoid[static_cast<std::size_t>(bodyPart)].name;
}

// `bones` must hold fifteen valid objects. BuildCharacter pairs the renderers found below this
// model with the bones by position, so the creation order must stay the index order.
engine::GameObject& BuildSkeletonModel(engine::Transform& parent, const std::array<engine::GameObject*, 15>& bones) {
    engine::GameObject& model = engine::GameObject::Create("Skeleton", &parent);
    for (int i = 0; i < 15; ++i) {
        auto& r = AddPiece(model.transform(), SkeletonPieceObjectName(i), bones[static_cast<std::size_t>(i)]->transform(),
                           SkeletonPieceMesh(i), SkeletonMaterial());
        // Only the renderer is switched off; the object stays active.
        r.SetEnabled(false);
    }
    return model;
}

engine::GameObject& SkinModelTemplate(game::SkinName skin) {
    static std::array<engine::Ref<engine::GameObject>, game::kSkinCount> cache;
    // A value outside the known skins falls back to skin 0. Name, meshes and material below all
    // use the corrected value, so they agree with the cache slot.
    const int index = static_cast<int>(skin) >= 0 && static_cast<int>(skin) < game::kSkinCount ? static_cast<int>(skin) : 0;
    auto& slot = cache[static_cast<std::size_t>(index)];
    if (engine::GameObject* made = slot.get()) return *made;

    const auto s = static_cast<game::SkinName>(index);
    engine::GameObject& model = engine::Engine::Current().CreateTemplate(SkinTitle(s) + "Model");
    // The model's own bones, named like the ragdoll's, which its bone follower matches by name.
    std::array<engine::GameObject*, 15> bones{};
    for (int i = 0; i < 15; ++i) {
        const HumanoidBone& boneDef = kHumanoid[static_cast<std::size_t>(i)];
        // Reads the parent's entry, so kHumanoid must list a parent before its children. A
        // negative parent marks the root bone, which goes directly below the model.
        engine::Transform* up = boneDef.parent < 0 ? &model.transform() : &bones[static_cast<std::size_t>(boneDef.parent)]->transform();
        bones[static_cast<std::size_t>(i)] = &engine::GameObject::Create(boneDef.name, up);
        bones[static_cast<std::size_t>(i)]->transform().SetLocalPosition(boneDef.joint);
    }
    for (int i = 0; i < 15; ++i)
        AddPiece(model.transform(), SkinPieceObjectName(s, i), bones[static_cast<std::size_t>(i)]->transform(),
                 SkinPieceMesh(s, i), SkinMaterial(s));
    slot = &model;
    return model;
}

}  // namespace content
