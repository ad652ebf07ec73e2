#include "level_objects/Parachute.h"

#include "audio_fx/AudioManager.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

namespace game {

bool Parachute::Throw(PartsManager& allParts) {
    // Several parts entering in one step would replay the landing effect once each for the same bounce.
    const std::int64_t step = engine::Engine::Current().fixedStepCount();
    if (_lastThrown.get() == &allParts && _lastThrowStep == step) return false;
    _lastThrown = &allParts;
    _lastThrowStep = step;
    ++_throwCount;
    engine::Log::Debug("Parachute ", name(), " throws ", allParts.gameObject().name(), " (throw ", _throwCount, ")");
    engine::Transform* centre = _centre.get();
    allParts.Throw(centre ? centre->position() : transform().position(), _force);
    return true;
}

void Parachute::OnTriggerEnter(engine::Collider& other) {
    Player* player = other.GetComponentInParent<Player>();
    PartsManager* parts = player ? player->PartsManager() : nullptr;
    if (!parts) return;
    // One sound per step, whichever of the two reactions threw first.
    const std::int64_t step = engine::Engine::Current().fixedStepCount();
    if (_lastSoundStep != step)
        if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(AudioManager::SoundTypes::Parachute);
    _lastSoundStep = step;
    Throw(*parts);
}

}  // namespace game
