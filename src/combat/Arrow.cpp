/*
 * Moves an arrow by its own velocity each frame and lets its trigger break the body parts it
 * meets; Start sets an end of life only when _returns is off.
 */
#include "combat/Arrow.h"

#include "characters/PartOfBody.h"
#include "characters/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace game {

void Arrow::Start() {
    _transform = &transform();
    if (!_returns) engine::Destroy(gameObject(), kLifetime);
}

void Arrow::Update() {
    if (engine::Transform* t = _transform.get()) t->SetPosition(t->position() + _direction * engine::Time::deltaTime());
}

void Arrow::OnTriggerEnter(engine::Collider& other) {
    PartOfBody* part = other.GetComponent<PartOfBody>();
    if (!part) return;
    // A finished player is being gathered into the cannon: its breaks are paid already.
    if (auto* player = part->GetComponentInParent<Player>(); player && player->IsFinish()) return;
    engine::Log::Debug(other.gameObject().name());
    part->Skeletion();
    // The vector that drives the flight becomes the part's velocity too, in units per second.
    part->SetRigigbodyVelocity(_direction);
}

}  // namespace game
