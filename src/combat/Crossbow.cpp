#include "combat/Crossbow.h"

#include <algorithm>
#include <cmath>

#include "audio_fx/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"

namespace game {

Crossbow::Crossbow(const Crossbow& o)
    : Behaviour<Crossbow>(o),
      _arrow(o._arrow),
      _spawnPoint(o._spawnPoint),
      _rateOfFire(o._rateOfFire),
      _speedFly(o._speedFly) {}

void Crossbow::Start() {
    _animator = GetComponentInChildren<engine::Animator>();
    _audioSource = GetComponent<engine::AudioSource>();
    if (auto* source = _audioSource.get(); source && AudioManager::Instance) source->volume = AudioManager::Instance->MainVolume();
    // An arrow is out from its shot to the end of the frame its life ends on, a frame after it
    // started: as many as are shot in that time, and one to spare.
    if (_rateOfFire > 0) {
        const float inFlight = std::ceil(_rateOfFire * (Arrow::kLifetime + 2 / 60.0f));
        MakeArrows(static_cast<int>(std::min(inFlight, static_cast<float>(kMostArrowsMade - 1))) + 1);
    }
    StartRoutine(Shooting());
}

void Crossbow::MakeArrows(int count) {
    engine::Transform* spawn = _spawnPoint.get();
    Arrow* arrowTemplate = _arrow.get();
    if (!spawn || !arrowTemplate || count <= 0) return;
    spawn->ReserveChildren(spawn->childCount() + static_cast<std::size_t>(count));
    _parked.reserve(_parked.size() + static_cast<std::size_t>(count));
    _arrows.Fill(arrowTemplate->gameObject(), count, spawn, [this](engine::GameObject& copy) {
        if (Arrow* arrow = copy.GetComponent<Arrow>()) arrow->_returns = true;
        _parked.emplace_back().Park(copy);
    });
}

engine::GameObject* Crossbow::TakeArrow() {
    engine::GameObject* arrow = _arrows.TakeFree();
    if (!arrow && _spawnPoint && _arrow) {
        // Every arrow is in flight: none of them is taken back, one more is made.
        engine::Log::Info("Crossbow ", name(), ": all ", _arrows.size(), " arrows are in flight; one more is made");
        MakeArrows(1);
        arrow = _arrows.TakeFree();
    }
    if (!arrow) return nullptr;
    for (engine::ParkedObject& p : _parked)
        if (p.object() == arrow) p.Unpark();
    return arrow;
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
        if (!spawn || !_arrow) continue;
        engine::GameObject* arrow = TakeArrow();
        if (!arrow) continue;
        // Placed as a fresh instance would be: at the spawn point, under it.
        arrow->transform().SetPositionAndRotation(spawn->position(), spawn->rotation());
        if (auto* a = arrow->GetComponent<Arrow>()) a->Init(spawn->forward() * _speedFly);
        StartRoutine(Flight(arrow));
        if (auto* source = _audioSource.get()) source->Play();
        ++_shots;
    }
}

engine::Routine Crossbow::Flight(engine::Ref<engine::GameObject> arrow) {
    // 1. A fresh arrow's life started on the frame after its shot, when it started.
    co_await engine::NextFrame();
    // 2. It lived its lifetime, and was taken at the end of the frame that ended it.
    co_await engine::Wait(Arrow::kLifetime);
    co_await engine::EndOfFrame();
    // 3. Back to the spawn point, parked.
    engine::GameObject* a = arrow.get();
    if (!a) co_return;
    a->transform().SetLocalPosition(engine::Vector3(0));
    for (engine::ParkedObject& p : _parked)
        if (p.object() == a) p.Repark();
    _arrows.Return(*a);
}

}  // namespace game
