#pragma once
// A developer scene that lays the weapon, crossbow and projectile models out on a table under a close
// camera, for looking at them (`ragfall --scene weapons-gallery`) and for screenshots.
namespace content {

void BuildWeaponsGallery();

}  // namespace content
