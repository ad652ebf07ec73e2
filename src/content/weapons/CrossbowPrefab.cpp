/*
 * Makes the crossbow hazard: a still root carrying the shooting component, animator and sound,
 * with a model child that recoils and a spawn point that does not. The arrow it shoots is a
 * template made on first use and shared by the crossbows that follow, and the animation controller
 * is shared in the same way.
 */
#include "content/weapons/CrossbowPrefab.h"

#include <memory>

#include "audio_fx/WeaponSounds.h"
#include "combat/Arrow.h"
#include "combat/Crossbow.h"
#include "content/looks/WeaponLooks.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

namespace {

void Show(engine::GameObject& o, engine::MeshPtr mesh) {
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    o.AddComponent<engine::MeshRenderer>().SetMaterial(WeaponMaterial());
}

// Rest, and the shot: the bow kicks back and up and settles again.
std::shared_ptr<const engine::AnimatorController> CrossbowController() {
    // Built on the first call and kept for the whole run, so every crossbow plays the same clips.
    // The clips address the child by the name "Model", which must match the name given in
    // MakeCrossbow.
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto rest = std::make_shared<engine::AnimationClip>();
        rest->name = "Rest";
        rest->Rotate("Model", 0, {0, 0, 0}).Move("Model", 0, {0, 0, 0});
        auto shoot = std::make_shared<engine::AnimationClip>();
        shoot->name = "Shoot";
        shoot->loop = false;
        shoot->length = 0.3f;
        // Full kick after 0.05 s, then five times as long to settle: 6 degrees of tilt here and
        // 0.07 backwards in the next line, both ending at zero so that the return to rest does not
        // jump.
        shoot->Rotate("Model", 0, {0, 0, 0}).Rotate("Model", 0.05f, {-6, 0, 0}).Rotate("Model", 0.3f, {0, 0, 0});
        shoot->Move("Model", 0, {0, 0, 0}).Move("Model", 0.05f, {0, 0, -0.07f}).Move("Model", 0.3f, {0, 0, 0});
        auto c = std::make_shared<engine::AnimatorController>();
        int idle = c->AddState("Rest", rest);
        int fire = c->AddState("Shoot", shoot);
        c->AddTransition(-1, fire, {{game::Crossbow::SHOOT_TRIGGER, engine::AnimatorController::Test::Trigger, 0}}, 0.02f);
        // Has no condition, so the exit time alone brings the bow back, once the shot clip has
        // played to its end.
        c->AddTransition(fire, idle, {}, 0.05f).exitTime = 1;
        c->defaultState = idle;
        return c;
    }();
    return controller;
}

}  // namespace

// The Ref turns empty when the template is destroyed, so the first call in a new scene builds a
// fresh one and later calls return it.
engine::GameObject& CrossbowArrowTemplate() {
    // One per scene: a scene switch destroys it with everything else.
    static engine::Ref<engine::GameObject> made;
    if (engine::GameObject* existing = made.get()) return *existing;
    engine::GameObject& arrow = engine::Engine::Current().CreateTemplate("Arrow");
    arrow.AddComponent<game::Arrow>();
    auto& body = arrow.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so the physics neither drops nor deflects the arrow; as a
    // trigger its box reports what it crosses and does not push it.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& box = arrow.AddComponent<engine::BoxCollider>();
    box.SetSize({0.06f, 0.06f, 0.56f});
    box.SetIsTrigger(true);
    Show(arrow, ArrowMesh());
    made = &arrow;
    return arrow;
}

// A rate of 1.5 means a shot about every 0.67 s.
engine::GameObject& MakeCrossbow(const engine::Vector3& position, const engine::Vector3& euler, float rateOfFire,
                                 float speed, engine::Transform* parent) {
    engine::GameObject& root = engine::GameObject::Create("Crossbow", parent);
    // Position and angles are set in world space after parenting, so a moved or turned parent does
    // not shift them.
    root.transform().SetPosition(position);
    root.transform().SetEulerAngles(euler);
    engine::GameObject& model = engine::GameObject::Create("Model", &root.transform());
    Show(model, CrossbowMesh());
    // The arrow leaves from the bolt groove, in front of the string; the spawn point is not under the
    // recoiling model, or the arrows in flight would swing with every shot.
    engine::GameObject& spawn = engine::GameObject::Create("SpawnPoint", &root.transform());
    spawn.transform().SetLocalPosition({0, 0.04f, 0.3f});
    // Sits on the root because the clips look for "Model" below the animator's object.
    root.AddComponent<engine::Animator>().SetController(CrossbowController());
    auto& crossbow = root.AddComponent<game::Crossbow>();
    crossbow._arrow = CrossbowArrowTemplate().GetComponent<game::Arrow>();
    crossbow._spawnPoint = &spawn.transform();
    crossbow._rateOfFire = rateOfFire;
    crossbow._speedFly = speed;
    auto& source = root.AddComponent<engine::AudioSource>();
    source.clip = game::WeaponSounds::Default().CrossbowShot;
    return root;
}

}  // namespace content
