/*
 * Play sets itself up if Initialize has not run, then switches the object off, moves it and
 * switches it on, so an effect still playing restarts.
 */
#include "audio_fx/PooledParticle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace game {

void PooledParticle::Initialize() {
    _gameObject = &gameObject();
    _transform = &transform();
    _gameObject->SetActive(false);
}

void PooledParticle::Play(const engine::Vector3& point) {
    if (!_gameObject) Initialize();
    _gameObject->SetActive(false);
    _transform->SetPosition(point);
    _gameObject->SetActive(true);
    ++_plays;
}

}  // namespace game
