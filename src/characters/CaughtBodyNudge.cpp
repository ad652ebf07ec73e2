#include "characters/CaughtBodyNudge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"

namespace game {

namespace {

// A part that still flies with the body.
bool FliesWithTheBody(const PartOfBody* part) { return part && !part->IsCut(); }

}  // namespace

void CaughtBodyNudge::Awake() { _player = GetComponent<Player>(); }

void CaughtBodyNudge::FixedUpdate() {
    Player* player = _player.get();
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    // Only on the way to a finish: without one there is no route to be caught off.
    General* hub = General::Instance.get();
    const bool flying = pelvis && hub && hub->FinishPoint && !pelvis->IsKinematic() && player->JoystickEnable() &&
                        !player->IsFrozen() && !player->IsUsingWeapon() && !player->IsDead() && !player->IsFinish();
    if (!flying) {
        _watching = false;
        return;
    }
    // Past the void under the finish floor, where nothing can die (a bonus level): back over it.
    if (player->ReturnOverFinishFloor(player->_finishPositionY - 50)) {
        engine::Log::Debug("Player: fell past the finish floor; back over it");
        _watching = false;
        return;
    }
    const float y = pelvis->transform().position().y;
    const float now = engine::Time::time();
    if (!_watching || y < _lowest - _drop) {
        // Dropping (or just launched): watch again from here.
        if (_watching) _nudges = 0;
        _watching = true;
        _lowest = y;
        _since = now;
        return;
    }
    if (now - _since < _seconds) return;
    Nudge();
    _since = now;
}

float CaughtBodyNudge::Lift() const {
    Player* player = _player.get();
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    if (!parts) return 0;
    float lowest = std::numeric_limits<float>::infinity(), top = -lowest;
    engine::Collider* hits[16];
    for (PartOfBody* part : parts->Parts()) {
        if (!FliesWithTheBody(part)) continue;
        const engine::Vector3 at = part->transform().position();
        lowest = std::min(lowest, at.y);
        const int n = engine::Physics::OverlapSphereNonAlloc(at, 0.2f, hits, 16, engine::Physics::AllLayers,
                                                             engine::QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i) {
            engine::Collider* hit = hits[i];
            if (!hit || hit->GetComponentInParent<Player>()) continue;
            // Loose pieces move out of the way by themselves.
            engine::Rigidbody* body = hit->attachedRigidbody();
            if (body && !body->isKinematic()) continue;
            top = std::max(top, hit->bounds().max().y);
        }
    }
    if (!std::isfinite(top)) return 0;
    return std::clamp(top + 0.3f - lowest, 0.0f, _maxLift);
}

void CaughtBodyNudge::Nudge() {
    Player* player = _player.get();
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    if (!pelvis) return;
    // 1. A hop did not free it: a limb is wedged in (or through) what holds it. The body is lifted
    //    clear of it first.
    if (_nudges > 0) {
        const float lift = Lift();
        if (lift > 0) {
            player->MoveBody({0, lift, 0});
            engine::Log::Debug("Player: lifted ", lift, " m clear of what holds the body");
        }
    }
    // 2. Towards the finish's vertical axis; each further nudge a quarter turn on (left, right, away).
    const engine::Vector3 at = pelvis->transform().position();
    General* hub = General::Instance.get();
    const engine::Vector3 finish = hub && hub->FinishPoint ? hub->FinishPoint->transform().position() : engine::Vector3(0);
    engine::Vector2 towards{finish.x - at.x, finish.z - at.z};
    towards = glm::length(towards) > 0.3f ? glm::normalize(towards) : engine::Vector2(1, 0);
    static constexpr float kTurns[4] = {0, 90, -90, 180};
    const float turn = kTurns[_nudges % 4] * engine::math::kDeg2Rad;
    const engine::Vector2 d{towards.x * std::cos(turn) - towards.y * std::sin(turn),
                            towards.x * std::sin(turn) + towards.y * std::cos(turn)};
    // 3. A little stronger each time, up to twice the first.
    const float strength = 1 + 0.25f * static_cast<float>(std::min(_nudges, 4));
    const engine::Vector3 velocity{d.x * _push * strength, _hop * strength, d.y * _push * strength};
    engine::Log::Debug("Player: caught at (", at.x, ", ", at.y, ", ", at.z, ") for ", _seconds,
                      " s; nudged towards (", d.x, ", ", d.y, ")");
    // 4. The whole body moves as one, and the stick waits about the time of the hop.
    player->Nudge(velocity, 2 * velocity.y / 9.81f);
    ++_nudges;
}

void CaughtBodyNudge::Fields(engine::FieldVisitor& f) {
    f("_seconds", _seconds);
    f("_drop", _drop);
    f("_hop", _hop);
    f("_push", _push);
    f("_maxLift", _maxLift);
    f("_player", _player);
}

}  // namespace game
