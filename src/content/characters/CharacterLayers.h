#pragma once
// Physics layers of characters: ragdoll bones, and the flying armour pieces that must not knock the
// body they came off.
namespace content {

constexpr int kRagdollLayer = 8;
constexpr int kArmourLayer = 9;

// Makes the current physics world ignore armour against bones (idempotent).
void SetUpCharacterLayers();

}  // namespace content
