/*
 * Builds the templates of the flail, the fuel can and the grabbing hand, each a weapon root with
 * child pieces, effects, sounds and the enemy's offset. The flail and the hand share
 * StrikeController, which turns one named child when the attack trigger fires. That child's name
 * and the path given to the controller must stay equal. The flail's flying chain and the torn arms
 * are templates of their own, which the weapons only point to.
 */
#include "content/weapons/HandPrefabs.h"

#include <memory>
#include <string>

#include "audio_fx/WeaponSounds.h"
#include "combat/Canister.h"
#include "combat/ChainBall.h"
#include "combat/EnemyLimb.h"
#include "content/looks/SkinModels.h"
#include "content/looks/WeaponLooks.h"
#include "content/weapons/WeaponKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/physics/RopeLinks.h"
#include "platform/render/Animator.h"

namespace content {

using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;
using Part = game::Weapon::ConnectableParts;

namespace {

// A one-shot animation of `path` under the animator's object, played on the trigger "Attack".
std::shared_ptr<const engine::AnimatorController> StrikeController(const std::string& path, const Vector3& from,
                                                                   const Vector3& to, float length) {
    // A single key holds the piece at `from`, the pose the strike starts with, so the change of
    // state shows no jump.
    auto rest = std::make_shared<engine::AnimationClip>();
    rest->name = "Rest";
    rest->Rotate(path, 0, from);
    auto strike = std::make_shared<engine::AnimationClip>();
    strike->name = "Strike";
    strike->loop = false;
    strike->length = length;
    // Turns from `from` to `to` over the clip's whole length: the flail goes from -40 to 120
    // degrees, 160 degrees in 0.3 s. No transition leads back to Rest.
    strike->Rotate(path, 0, from).Rotate(path, length, to);
    auto c = std::make_shared<engine::AnimatorController>();
    int idle = c->AddState("Rest", rest);
    int hit = c->AddState("Strike", strike);
    c->AddTransition(-1, hit, {{game::Weapon::ATTACK_TRIGGER, engine::AnimatorController::Test::Trigger, 0}}, 0.02f);
    c->defaultState = idle;
    return c;
}

// The chain that hangs from the hand in flight: the handle in the fist, a rope of links down to the
// ball, which hangs free in the scene once the chain is in the hand (it is the first child).
engine::GameObject& PhysicChainTemplate() {
    engine::GameObject& chain = engine::Engine::Current().CreateTemplate("PhysicChain");
    constexpr float kLength = 0.7f;
    // Created before the handle and the links, because the ball has to be the first child. Its
    // centre hangs 0.7 + 0.19 = 0.89 below the chain's origin.
    engine::GameObject& ball = WeaponPiece("Ball", &chain.transform(), FlailBallMesh(), {0, -kLength - 0.19f, 0});
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.SetMass(0.6f);
    body.SetDrag(0.3f);
    WeaponPiece("Handle", &chain.transform(), FlailHandleMesh(), Vector3(0), kHeldEuler);
    auto& rope = chain.AddComponent<engine::Rope>();
    rope.startAnchor = {0, 0, 0.19f};  // the handle's ring, turned with the handle into the hand's +z
    rope.endBody = &body;
    // The rope ends 0.01 above the ball's surface, not at its centre, so the links do not run into
    // the ball.
    rope.endAnchor = {0, kFlailBallRadius + 0.01f, 0};
    // The rope is simulated in 8 segments but drawn with 12 links below; the two counts need not
    // match.
    rope.segments = 8;
    rope.mass = 0.3f;
    auto& links = chain.AddComponent<engine::RopeLinks>();
    links.rope = &rope;
    for (int i = 0; i < 12; ++i)
        links.links.emplace_back(&WeaponPiece("Link" + std::to_string(i), &chain.transform(), ChainLinkMesh(0.05f)).transform());
    return chain;
}

}  // namespace

game::Weapon& ChainBallTemplate() {
    auto& flail = WeaponRoot<game::ChainBall>("ChainBall", Weapons::ChainBall, Part::RightHand);
    engine::Transform* root = &flail.transform();
    // On the player's body, by the right shoulder; the swung flail of the attack waits hidden.
    flail._rightHandLocalPosition = {0.35f, 1.45f, 0.25f};
    flail._leftHandLocalRotation = Vector3(0);
    // The name "Flail" is the path that the strike animation turns; renaming one without the other
    // leaves the flail still.
    engine::GameObject& swing = engine::GameObject::Create("Flail", root);
    WeaponPiece("Handle", &swing.transform(), FlailHandleMesh());
    // Links sit 0.045 apart from 0.22 up to 0.535, every second one turned a quarter so that
    // neighbours interlock.
    for (int i = 0; i < 8; ++i)
        WeaponPiece("Link" + std::to_string(i), &swing.transform(), ChainLinkMesh(0.05f),
                    {0, 0.22f + 0.045f * static_cast<float>(i), 0}, {0, i % 2 ? 90.0f : 0.0f, 0});
    // The ball's lower edge is at 0.22 + 8 * 0.045 = 0.58, where a ninth link would be. A change
    // in the number of links must be made here too.
    WeaponPiece("Ball", &swing.transform(), FlailBallMesh(), {0, 0.22f + 0.045f * 8 + kFlailBallRadius, 0});
    swing.SetActive(false);
    // The animator sits on the root, not on the swung flail, so it stays active while that child
    // is hidden.
    root->gameObject().AddComponent<engine::Animator>().SetController(StrikeController("Flail", {-40, 0, 0}, {120, 0, 0}, 0.3f));
    flail._physicChainPrefab = &PhysicChainTemplate();
    flail._explosionVFX = &EffectTemplate(EffectKind::Explosion);
    flail._enemyLocalPosition = {0, 0, 1.4f};
    flail._enemyLocalEulerAngles = {0, 180, 0};
    flail._enemyBallPosition = {0, 1.2f, 0.1f};
    flail._chainSwishSound = game::WeaponSounds::Default().ChainSwish;
    flail._ballExplosionSound = game::WeaponSounds::Default().Explosion;
    return flail;
}

game::Weapon& CanisterTemplate() {
    auto& can = WeaponRoot<game::Canister>("Canister", Weapons::Canister, Part::RightHand);
    engine::Transform* root = &can.transform();
    can._rightHandLocalRotation = {0, 0, 0};
    // The half turn about z hangs the can upside down, 0.3 below the root's origin.
    can.canisterModel = &WeaponPiece("Can", root, CanisterMesh(), {0, -0.3f, 0}, {0, 90, 180});
    can.canisterTarget = &engine::GameObject::Create("CanisterTarget", root).transform();
    can.burnVFX = &EffectTemplate(EffectKind::Fire);
    can.explosionVFX = &EffectTemplate(EffectKind::Explosion);
    can.fireScaleMin = 0.8f;
    can.fireScaleMax = 1.6f;
    // 540 degrees is a turn and a half. As a final pose it equals 180; the extra full turn counts
    // only where the angle itself is run through.
    can.canisterRotation = {540, 0, 180};
    can._enemyLocalPosition = {0, 0, 2.2f};
    can._enemyLocalEulerAngles = {0, 180, 0};
    can._audioClip = game::WeaponSounds::Default().CanisterBurst;
    return can;
}

game::Weapon& EnemyLimbTemplate() {
    auto& limb = WeaponRoot<game::EnemyLimb>("EnemyLimb", Weapons::EnemyLimb, Part::RightHand);
    engine::Transform* root = &limb.transform();
    // The grabbing hand sits where the right hand was, at the wrist, and reaches out at the attack.
    WeaponPiece("Hand", root, SkinPieceMesh(game::SkinName::dummy, 14));
    limb._startPosition = {0, -0.26f, 0};
    limb._startRotation = Vector3(0);
    limb._rightHandLocalPosition = {0, -0.3f, 0.06f};
    limb._rightHandLocalRotation = {-25, 0, 0};
    auto& grab = root->gameObject().AddComponent<engine::Animator>();
    // Turns the "Hand" piece by 60 degrees in 0.15 s; the path must match that piece's name.
    grab.SetController(StrikeController("Hand", {0, 0, 0}, {-60, 0, 0}, 0.15f));
    // Off for now, so it neither poses the hand nor plays a strike until it is enabled.
    grab.SetEnabled(false);
    for (int s = 0; s < game::kSkinCount; ++s) {
        auto skin = static_cast<game::SkinName>(s);
        engine::GameObject& arm = engine::Engine::Current().CreateTemplate(std::string("TornArm") + game::SkinNameText(skin));
        WeaponPiece("Arm", &arm.transform(), TornArmMesh(skin));
        // One arm is added per skin in enum order, so an arm's index equals its skin's value.
        // Leaving one out would shift all that follow.
        limb._limbPrefabs.emplace_back(&arm);
    }
    limb._enemyLimbLocalPosition = {0, -0.1f, 0.05f};
    limb._enemyLimbEulerAngles = {90, 0, 0};
    limb._enemyLocalPosition = {0, 0, 0.9f};
    limb._enemyLocalEulerAngles = {0, 180, 0};
    limb._puffParticles = &EffectTemplate(EffectKind::Explosion);
    limb._bloodParticles = &EffectTemplate(EffectKind::Shards);
    limb._audioClip = game::WeaponSounds::Default().Tear;
    limb._explosionAudioClip = game::WeaponSounds::Default().Explosion;
    return limb;
}

}  // namespace content
