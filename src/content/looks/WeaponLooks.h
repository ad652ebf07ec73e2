#pragma once
// Meshes of the weapons a player picks up, of the crossbow and of their projectiles, in low-poly with
// their colours in the mesh (draw them with WeaponMaterial). Each is built once and shared.
//
// Frames: a hand-held piece has its grip at the origin. Blades and the flail's handle point along +y
// (the grip below), guns and the crossbow shoot along +z (the grip hangs along -y), arrows and
// bullets fly along +z.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "save/SkinName.h"

namespace content {

engine::MaterialPtr WeaponMaterial();

// Katana: a curved blade of kKatanaBladeLength above a round guard and a wrapped grip.
inline constexpr float kKatanaBladeLength = 0.72f;
engine::MeshPtr KatanaMesh();

// Nunchucks: one stick (its chain end at the origin, the stick along -y) and one chain link.
inline constexpr float kNunchuckStickLength = 0.3f;
engine::MeshPtr NunchuckStickMesh();
engine::MeshPtr ChainLinkMesh(float size = 0.03f);

// Chainsaw: engine housing with handles, and a guide bar along +z; the chain is a row of teeth
// (ChainSawToothMesh) that run round the bar's outline.
inline constexpr float kChainSawBarLength = 0.46f;
inline constexpr float kChainSawBarHeight = 0.085f;
inline constexpr float kChainSawBarStart = 0.14f;  // the bar's near end, in front of the housing
engine::MeshPtr ChainSawBodyMesh();
engine::MeshPtr ChainSawToothMesh();

// Shotgun: double barrel of kShotgunLength from the stock to the muzzle (at z = kShotgunMuzzle).
inline constexpr float kShotgunMuzzle = 0.56f;
engine::MeshPtr ShotgunMesh();
// Grenade launcher: a fat barrel over a revolving drum; the muzzle at z = kLauncherMuzzle.
inline constexpr float kLauncherMuzzle = 0.42f;
engine::MeshPtr GrenadeLauncherMesh();
engine::MeshPtr GrenadeMesh();
engine::MeshPtr ShotgunSlugMesh();

// Flail: a short handle (along +y) and a spiked iron ball of kFlailBallRadius centred on the origin.
inline constexpr float kFlailBallRadius = 0.11f;
engine::MeshPtr FlailHandleMesh();
engine::MeshPtr FlailBallMesh();

// A red fuel can standing on its base (y = 0), the spout on top.
engine::MeshPtr CanisterMesh();

// An arm torn off at the shoulder in a skin's colours: its arm, forearm and hand pieces in their
// bone frames, the shoulder joint at the origin and the hand along -y.
engine::MeshPtr TornArmMesh(game::SkinName skin);

// The model a floating pickup of weapon kind `kind` (a WeaponEquipper::Weapons value) shows, its
// middle near the origin; null for a value outside the kinds.
engine::MeshPtr WeaponPickupMesh(int kind);

// Crossbow on a post: the post from y = 0 down, the stock along +z, the bolt groove at the origin.
engine::MeshPtr CrossbowMesh();
engine::MeshPtr ArrowMesh();

}  // namespace content
