/*
 * Assembles three melee weapons from code-made meshes, each with a trigger collider that does the
 * cutting. WeaponRoot supplies the object with its weapon component, kind and holding hand; the
 * functions here then hang the model and slicer below it and fill in the component's fields. Those
 * fields also say where the enemy stands relative to the weapon's user during the attack, and
 * which sounds and hit effect to use.
 */
#include "content/weapons/BladePrefabs.h"

#include "audio_fx/WeaponSounds.h"
#include "characters/PartCutter.h"
#include "combat/ChainSaw.h"
#include "combat/Katana.h"
#include "combat/Nunchucks.h"
#include "combat/SawChain.h"
#include "content/looks/WeaponLooks.h"
#include "content/weapons/WeaponKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace content {

using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;
using Part = game::Weapon::ConnectableParts;


// The filling is a separate step, so a katana component made elsewhere can get the same parts.
game::Weapon& KatanaTemplate() {
    auto& katana = WeaponRoot<game::Katana>("Katana", Weapons::Katana, Part::RightHand);
    FillKatana(katana);
    return katana;
}

// Adds new children on each call, so call it once per katana; a second call would leave two models
// and two slicers.
void FillKatana(game::Katana& katana) {
    engine::Transform* root = &katana.transform();
    WeaponPiece("Model", root, KatanaMesh());
    // The box is centred half a blade above 0.07, so it starts there, where the grip ends, and
    // reaches exactly one blade length up.
    katana._slicerCollider = &SlicerTrigger("Slicer", root, {0.05f, kKatanaBladeLength, 0.08f},
                                            {0, 0.07f + kKatanaBladeLength * 0.5f, 0});
    // The enemy stands a long arm's reach ahead, facing the player.
    katana._enemyLocalPosition = {0.1f, 0, 1.15f};
    katana._enemyLocalEulerAngles = {0, 180, 0};
    katana._bloodParticles = &EffectTemplate(EffectKind::Shards);
    katana._sliceSound = game::WeaponSounds::Default().KatanaSlice;
}

// Just the spinner's children turn: chain, free stick and slicer. The held stick is a child of the
// root and stays still in the fist.
game::Weapon& NunchucksTemplate() {
    auto& nunchucks = WeaponRoot<game::Nunchucks>("Nunchucks", Weapons::Nunchucks, Part::RightHand);
    engine::Transform* root = &nunchucks.transform();
    // The held stick hangs from the chain end up the fist; the spinner turns the chain and the free
    // stick round the grip like a propeller in front of the player.
    WeaponPiece("Handle", root, NunchuckStickMesh(), {0, kNunchuckStickLength * 0.5f, 0}, {180, 0, 0});
    // Its origin is at the chain end of the held stick, which makes that point the centre of the
    // rotation.
    engine::GameObject& spinner = engine::GameObject::Create("Spinner", root);
    spinner.transform().SetLocalPosition({0, kNunchuckStickLength * 0.5f, 0});
    // The links sit at z = 0.03, 0.065, 0.1 and 0.135, with every second one twisted by 90 degrees
    // as in a real chain. The stick follows one more step on, at 0.17, so a change in the number
    // of links or their step must move it too.
    for (int i = 0; i < 4; ++i)
        WeaponPiece("Link" + std::to_string(i), &spinner.transform(), ChainLinkMesh(),
                    {0, 0, 0.03f + 0.035f * static_cast<float>(i)}, {i % 2 ? 90.0f : 0.0f, 90, 0});
    WeaponPiece("Stick", &spinner.transform(), NunchuckStickMesh(), {0, 0, 0.17f}, {-90, 0, 0});
    // Reaches from z = -0.01 to 0.61, over chain and stick, and turns with them as the spinner's
    // child.
    engine::Collider& slicer = SlicerTrigger("Slicer", &spinner.transform(), {0.3f, 0.3f, 0.62f}, {0, 0, 0.3f});
    auto& cutter = slicer.gameObject().AddComponent<game::PartCutter>();
    cutter._hitEffect = &EffectTemplate(EffectKind::Shards);
    nunchucks._slicerCollider = &slicer;
    nunchucks._transformToRotate = &spinner.transform();
    nunchucks._rotationSpeed = 24;
    // Close in front: the spinning stick sweeps through the enemy's body.
    nunchucks._enemyLocalPosition = {0.15f, -0.2f, 0.75f};
    nunchucks._enemyLocalEulerAngles = {0, 180, 0};
    nunchucks._hitSound = game::WeaponSounds::Default().NunchuckHit;
    return nunchucks;
}

game::Weapon& ChainSawTemplate() {
    auto& saw = WeaponRoot<game::ChainSaw>("ChainSaw", Weapons::Saw, Part::LeftHand);
    engine::Transform* root = &saw.transform();
    WeaponPiece("Model", root, ChainSawBodyMesh());
    // The chain runs round the bar.
    engine::GameObject& chain = engine::GameObject::Create("Chain", root);
    auto& runner = chain.AddComponent<game::SawChain>();
    runner._barStart = kChainSawBarStart;
    // Pulled back by the radius, so that the chain's round turn ends at the tip of the bar and not
    // beyond it.
    runner._barEnd = kChainSawBarStart + kChainSawBarLength - kChainSawBarHeight * 0.5f;
    runner._radius = kChainSawBarHeight * 0.5f;
    // The same height as the slicer's centre below; move both together.
    runner._centerY = 0.07f;
    runner._speed = 2.5f;
    for (int i = 0; i < 28; ++i)
        runner._teeth.emplace_back(&WeaponPiece("Tooth" + std::to_string(i), &chain.transform(), ChainSawToothMesh()).transform());
    // As long as the bar, and 0.02 higher than it above and below.
    saw._slicerCollider = &SlicerTrigger("Slicer", root, {0.05f, kChainSawBarHeight + 0.04f, kChainSawBarLength},
                                         {0, 0.07f, kChainSawBarStart + kChainSawBarLength * 0.5f});
    saw._firstArmCutTime = 1;
    saw._enemyLocalPosition = {0.0f, 0, 1.0f};
    // 20 degrees past facing the player squarely.
    saw._enemyLocalEulerAngles = {0, 200, 0};
    saw._bloodFX = &EffectTemplate(EffectKind::Shards);
    saw._woundUpChainsawSound = game::WeaponSounds::Default().ChainsawWindUp;
    saw._chainsawPartCuttingSound = game::WeaponSounds::Default().ChainsawCutting;
    return saw;
}

}  // namespace content
