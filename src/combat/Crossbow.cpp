#include "combat/Crossbow.h"

#include "audio_fx/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"

namespace game {

void Crossbow::Start() {
    _animator = GetComponentInChildren<engine::Animator>();
    _audioSource = GetComponent<engine::AudioSource>();
    if (auto* source = _audioSource.get(); source && AudioManager::Instance) source->volume = AudioManager::Instance->MainVolume();
    StartRoutine(Shooting());
}

engine::Routine Crossbow::Shooting() {
    // A crossbow that cannot fire at all would spin here without waiting.
    if (!(_rateOfFire > 0)) {
        engine::Log::Warn("Crossbow ", name(), " has no rate of fire and never shoots");
        co_return;
    }
    while (true) {
        co_await engine::Wait(1 / _rateOfFire);
        if (auto* animator = _animator.get()) animator->SetTrigger(SHOOT_TRIGGER);
        engine::Transform* spawn = _spawnPoint.get();
        Arrow* arrowTemplate = _arrow.get();
        if (!spawn || !arrowTemplate) continue;
        engine::GameObject& arrow =
            engine::Instantiate(arrowTemplate->gameObject(), spawn->position(), spawn->rotation(), spawn);
        if (auto* a = arrow.GetComponent<Arrow>()) a->Init(spawn->forward() * _speedFly);
        if (auto* source = _audioSource.get()) source->Play();
        ++_shots;
    }
}

}  // namespace game
