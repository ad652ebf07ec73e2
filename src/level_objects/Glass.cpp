/*
 * Handles a touch in two steps: the shell component, if there is one, is told to break, then each
 * loose block is released and blown away from a point one unit above the touching object.
 */
#include "level_objects/Glass.h"

#include "audio_fx/AudioManager.h"
#include "level_objects/BreakObstacle.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void Glass::Collision(engine::GameObject& collisiton) {
    if (auto* shell = GetComponent<BreakObstacle>()) shell->Break(collisiton);
    const engine::Vector3 centre = collisiton.transform().position() + engine::Vector3(0, 1, 0);
    for (auto& box : _boxes) {
        engine::Rigidbody* body = box.get();
        if (!body) continue;
        // A kinematic body does not respond to forces, so the block must be released before the
        // explosion is applied.
        body->SetIsKinematic(false);
        body->AddExplosionForce(8, centre, 10, 0.2f, engine::ForceMode::VelocityChange);
        if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(AudioManager::SoundTypes::Glass);
    }
}

}  // namespace game
