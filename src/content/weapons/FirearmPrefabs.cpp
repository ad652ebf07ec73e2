/*
 * Builds the shotgun and grenade launcher templates: a weapon root with its model, a hidden
 * projectile, effects, sounds and the enemy's offset for the attack. Both get their projectile
 * from Projectile, which leaves it inactive under the root. The shotgun's muzzle flash is a
 * separate template, while the launcher carries its flash as a child at the muzzle.
 */
#include "content/weapons/FirearmPrefabs.h"

#include "audio_fx/WeaponSounds.h"
#include "combat/Bullet.h"
#include "combat/GrenadeLauncher.h"
#include "combat/Shotgun.h"
#include "content/looks/WeaponLooks.h"
#include "content/weapons/WeaponKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace content {

using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;
using Part = game::Weapon::ConnectableParts;

namespace {

// A projectile waiting inside its weapon (inactive): a trigger on a kinematic body, its look, and its
// own hit effect below it.
game::Bullet& Projectile(const char* name, engine::Transform* parent, const Vector3& at, engine::MeshPtr mesh,
                         float radius, EffectKind hit) {
    engine::GameObject& o = WeaponPiece(name, parent, std::move(mesh), at);
    auto& body = o.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the projectile is moved by code and not by forces, so it does
    // not drop out of the weapon.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    // A trigger reports what it touches without pushing it away.
    sphere.SetIsTrigger(true);
    auto& bullet = o.AddComponent<game::Bullet>();
    engine::GameObject& effect = CreateEffect(hit, &o.transform(), false);
    bullet._hitVFX = effect.GetComponent<engine::ParticleSystem>();
    // Switched off last, once the body, collider and effect are in place; the effect below it goes
    // inactive with it.
    o.SetActive(false);
    return bullet;
}

}  // namespace

game::Weapon& ShotgunTemplate() {
    auto& gun = WeaponRoot<game::Shotgun>("Shotgun", Weapons::Shotgun, Part::LeftHand);
    gun._isTwoHanded = true;  // one in each hand; the left one shoots
    engine::Transform* root = &gun.transform();
    WeaponPiece("Model", root, ShotgunMesh());
    // The slug waits 0.03 beyond the muzzle along z. This field takes the GameObject, whereas the
    // launcher's takes the Bullet itself.
    gun.bulletBase = &Projectile("Slug", root, {0.016f, 0.06f, kShotgunMuzzle + 0.03f}, ShotgunSlugMesh(), 0.05f,
                                 EffectKind::Shards).gameObject();
    gun.hitVFX = &EffectTemplate(EffectKind::Hit);
    gun.shootVFX = &EffectTemplate(EffectKind::MuzzleFlash);
    gun.shootDelay = 0.3f;
    gun.bulletReachTime = 0.5f;
    gun._enemyLocalPosition = {0, 0, 2.2f};
    gun._enemyLocalEulerAngles = {0, 180, 0};
    gun._shootAudio = game::WeaponSounds::Default().ShotgunShot;
    return gun;
}

game::Weapon& GrenadeLauncherTemplate() {
    auto& launcher = WeaponRoot<game::GrenadeLauncher>("GrenadeLauncher", Weapons::GrenadeLauncher, Part::LeftHand);
    engine::Transform* root = &launcher.transform();
    WeaponPiece("Model", root, GrenadeLauncherMesh());
    // Shared by the grenade and the flash, so both start at the same point.
    const Vector3 muzzle{0, 0.07f, kLauncherMuzzle};
    launcher._bulletBase = &Projectile("Grenade", root, muzzle, GrenadeMesh(), 0.08f, EffectKind::Explosion);
    engine::GameObject& flash = CreateEffect(EffectKind::MuzzleFlash, root, false);
    flash.transform().SetLocalPosition(muzzle);
    // A quarter turn about x brings the effect's own +y onto the launcher's +z, along the barrel.
    flash.transform().SetLocalEulerAngles({90, 0, 0});
    launcher._shootVFX = flash.GetComponent<engine::ParticleSystem>();
    launcher._shootAnimationDuration = 1;
    launcher._enemyLocalPosition = {0, 0, 2.0f};
    launcher._enemyLocalEulerAngles = {0, 180, 0};
    launcher._shootAudio = game::WeaponSounds::Default().GrenadeShot;
    launcher._explosionSound = game::WeaponSounds::Default().Explosion;
    return launcher;
}

}  // namespace content
