#include "audio_fx/ParticleManager.h"

namespace game {

void ParticleManager::Awake() { Instance = this; }

void ParticleManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ParticleManager::Hit(const engine::Vector3& point) {
    ++_hits;
    _lastPoint = point;
}

void ParticleManager::Fall(const engine::Vector3& point) {
    ++_falls;
    _lastPoint = point;
}

void ParticleManager::FallOnParachute(const engine::Vector3& point) {
    ++_parachuteFalls;
    _lastPoint = point;
}

}  // namespace game
