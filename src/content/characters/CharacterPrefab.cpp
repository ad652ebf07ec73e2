#include "content/characters/CharacterPrefab.h"

#include "characters/CaughtBodyNudge.h"
#include "characters/Enemy.h"
#include "characters/ParentConnector.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "characters/PlayerClone.h"
#include "combat/TargetPoint.h"
#include "combat/WeaponEquipper.h"
#include "content/HumanoidShape.h"
#include "content/characters/CharacterAnimator.h"
#include "content/characters/CharacterEffects.h"
#include "content/characters/CharacterLayers.h"
#include "content/characters/CharacterModels.h"
#include "content/characters/HumanoidRig.h"
#include "content/looks/SkinModels.h"
#include "content/weapons/WeaponTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "save/BodyPartIndex.h"

namespace content {

using engine::Vector3;

namespace {

// The parts shared by every character: root body, animator, connector, the ragdoll and its dress.
template <class Character>
Character& BuildCharacter(engine::GameObject& root) {
    auto& main = root.AddComponent<engine::Rigidbody>();
    main.SetMass(40);
    main.SetIsKinematic(true);
    main.SetUseGravity(false);
    // The root's own collider, used only while a weapon flies the player into an attack.
    auto& mainCollider = root.AddComponent<engine::CapsuleCollider>();
    mainCollider.SetCenter({0, 0.95f, 0});
    mainCollider.SetRadius(0.3f);
    mainCollider.SetHeight(1.85f);
    mainCollider.SetEnabled(false);

    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(CharacterAnimatorController());
    root.AddComponent<game::ParentConnector>();

    engine::GameObject& ragdoll = engine::GameObject::Create(kRagdollObjectName, &root.transform());
    auto& parts = ragdoll.AddComponent<game::PartsManager>();
    auto bones = BuildHumanoidBones(ragdoll.transform());
    parts._skeletion = &BuildSkeletonModel(ragdoll.transform(), bones);
    for (int s = 0; s < game::kSkinCount; ++s) parts._skins.emplace_back(&SkinModelTemplate(static_cast<game::SkinName>(s)));
    parts._armorParent = &ArmourTemplate().transform();
    parts._fireEffect = &FireEffectTemplate();
    parts._electricityEffect = &ElectricityEffectTemplate();
    // Each part knows its skeleton piece: the dressing pairs skin pieces with parts through it.
    auto skeletons = parts._skeletion->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        auto* part = bones[i]->GetComponent<game::PartOfBody>();
        part->SkeletionskinnedRenderer = skeletons[i];
        parts._bones.emplace_back(&bones[i]->transform());
        parts._parts.emplace_back(part);
    }

    auto& character = root.AddComponent<Character>();
    character._mainRigidbody = &main;
    character._rigidboiesInterpolation = engine::RigidbodyInterpolation::Interpolate;
    return character;
}

engine::GameObject& Place(engine::GameObject& made, const Vector3& feet) {
    made.transform().SetPosition(feet);
    return made;
}

}  // namespace

engine::GameObject& PlayerTemplate() {
    static engine::Ref<engine::GameObject> cache;
    if (engine::GameObject* made = cache.get()) return *made;
    engine::GameObject& root = engine::Engine::Current().CreateTemplate("Player");
    root.SetTag("Player");
    auto& player = BuildCharacter<game::Player>(root);
    player._mainBodyCollider = root.GetComponent<engine::CapsuleCollider>();
    // Triggers that test the collider's tag (the crashing enemy spawner) see the pelvis: one body
    // part, so a ragdoll passing through counts once.
    auto& equipper = root.AddComponent<game::WeaponEquipper>();
    equipper._weaponPrefabs = WeaponPrefabs();
    player._weaponEquipper = &equipper;
    root.AddComponent<game::CaughtBodyNudge>();
    engine::GameObject& cameraPoint = engine::GameObject::Create("CameraPoint", &root.transform());
    cameraPoint.transform().SetLocalPosition(kHumanoid[game::kPelvis].joint);
    player._cameraPoint = &cameraPoint.transform();
    // Weapons sit in the palms.
    auto* ragdoll = root.transform().Find(kRagdollObjectName);
    auto* parts = ragdoll ? ragdoll->gameObject().GetComponent<game::PartsManager>() : nullptr;
    if (game::PartOfBody* pelvis = parts ? parts->_parts[game::kPelvis].get() : nullptr) pelvis->gameObject().SetTag("Player");
    for (int hand : {game::kLeftHand, game::kRightHand}) {
        game::PartOfBody* part = parts ? parts->_parts[static_cast<std::size_t>(hand)].get() : nullptr;
        if (!part) continue;
        engine::GameObject& holder = engine::GameObject::Create(hand == game::kLeftHand ? "LeftHandWeaponParent"
                                                                                         : "RightHandWeaponParent",
                                                                &part->transform());
        holder.transform().SetLocalPosition({0, -0.08f, 0.02f});
        (hand == game::kLeftHand ? player._leftHandWeaponParent : player._rightHandWeaponParent) = &holder.transform();
    }
    cache = &root;
    return root;
}

engine::GameObject& PlayerCloneTemplate() {
    static engine::Ref<engine::GameObject> cache;
    if (engine::GameObject* made = cache.get()) return *made;
    // The player's rig and dress with the clone's character in place of the player's: a copy must
    // never be found as the player (its tag, its camera point, its counting of breaks).
    engine::GameObject& root = engine::Engine::Current().CreateTemplate("PlayerClone");
    BuildCharacter<game::PlayerClone>(root);
    cache = &root;
    return root;
}

engine::GameObject& NewEnemyTemplate(const game::SkinInfo& skin) {
    engine::GameObject& root = engine::Engine::Current().CreateTemplate("Enemy");
    root.SetTag("Enemy");
    auto& enemy = BuildCharacter<game::Enemy>(root);
    enemy._mainCollider = root.GetComponent<engine::CapsuleCollider>();
    enemy._customMaterials = {EnemyMaterial()};
    // The weapons' target: a trigger capsule round the standing body, on the enemy layer. It also
    // notices the player flying into the enemy.
    root.SetLayer(game::TargetPoint::ENEMY_LAYER);
    auto& target = root.AddComponent<engine::CapsuleCollider>();
    target.SetCenter({0, 0.95f, 0});
    target.SetRadius(0.55f);
    target.SetHeight(2.0f);
    target.SetIsTrigger(true);
    root.AddComponent<game::TargetPoint>();
    if (auto* parts = root.GetComponentInChildren<game::PartsManager>(true)) parts->_skin = skin;
    return root;
}

engine::GameObject& EnemyTemplate() {
    static engine::Ref<engine::GameObject> cache;
    if (engine::GameObject* made = cache.get()) return *made;
    engine::GameObject& root = NewEnemyTemplate();
    cache = &root;
    return root;
}

engine::GameObject& SpawnPlayer(const Vector3& feet, engine::Transform* parent) {
    SetUpCharacterLayers();
    engine::GameObject& made = engine::Instantiate(PlayerTemplate(), feet, engine::math::Identity(), parent);
    made.SetName("Player");
    return made;
}

engine::GameObject& SpawnEnemy(const Vector3& feet, const game::SkinInfo& skin, engine::Transform* parent) {
    SetUpCharacterLayers();
    // The skin has to be in place before the parts manager wakes: build it on an inactive copy.
    engine::GameObject& templ = EnemyTemplate();
    auto* templParts = templ.GetComponentInChildren<game::PartsManager>(true);
    const game::SkinInfo kept = templParts ? templParts->_skin : game::SkinInfo{};
    if (templParts) templParts->_skin = skin;
    engine::GameObject& made = engine::Instantiate(templ, feet, engine::math::Identity(), parent);
    if (templParts) templParts->_skin = kept;
    made.SetName("Enemy");
    return Place(made, feet);
}

}  // namespace content
