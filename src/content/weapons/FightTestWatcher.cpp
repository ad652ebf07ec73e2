#include "content/weapons/FightTestWatcher.h"

#include <cmath>

#include "combat/TargetPoint.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace content {

using engine::Time;

std::string FightEventLine(const std::string& event, float start, const nlohmann::ordered_json& extra) {
    nlohmann::ordered_json line;
    line["event"] = event;
    line["t"] = std::round((static_cast<double>(Time::time()) - start) * 1000) / 1000;
    for (auto it = extra.begin(); it != extra.end(); ++it) line[it.key()] = it.value();
    return line.dump();
}

void FightTestWatcher::Emit(const char* event, nlohmann::ordered_json extra) {
    if (out) out(FightEventLine(event, _start, extra));
}

void FightTestWatcher::Start() {
    _start = Time::time();
    _lastScale = _previousScale = Time::timeScale();
    // The approach starts in a physics step: it is heard at once, with its own time.
    _subscription = game::Weapon::PlayerWeaponActivated.Subscribe([this] {
        if (_approached) return;
        _approached = true;
        ReportTarget();
        Emit("approach");
    });
    if (game::Player* p = player.get()) p->Push();
}

void FightTestWatcher::OnDestroy() { game::Weapon::PlayerWeaponActivated.Unsubscribe(_subscription); }

void FightTestWatcher::ReportTarget() {
    game::Weapon* w = _weapon.get();
    game::Player* p = player.get();
    if (_targeted || !w || !w->HasTarget()) return;
    _targeted = true;
    game::TargetPoint* t = w->Target();
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    if (t && p)
        extra["distance"] = std::round(static_cast<double>(glm::length(t->Position() - p->transform().position())) * 100) / 100;
    Emit("target", extra);
}

void FightTestWatcher::Verdict(bool ok, const std::string& why) {
    if (_verdictAt >= 0) return;
    _verdictAt = Time::unscaledTime();
    _exitCode = ok ? 0 : 1;
    engine::Log::Info("Fight test: ", ok ? "passed" : "failed", " (", why, ")");
}

void FightTestWatcher::Update() {
    game::Player* p = player.get();
    game::WeaponEquipper* equipper = p ? p->_weaponEquipper.get() : nullptr;
    const char* name = game::WeaponEquipper::WeaponName(kind);
    // The pickup: a weapon in the hands, or the kind refused.
    if (!_picked && equipper && equipper->HasWeapon()) {
        _picked = true;
        _weapon = equipper->FirstWeapon();
        Emit("pickup", {{"weapon", name}});
    }
    if (!_picked && !_refused && equipper && equipper->CurrentWeapon() == kind && !equipper->HasWeapon() &&
        !engine::Find("WeaponPickup" + std::string(name))) {
        _refused = true;
        Emit("pickup", {{"weapon", name}, {"refused", true}});
        Verdict(false, std::string("the ") + name + " has no weapon yet");
    }
    if (game::Weapon* w = _weapon.get()) {
        ReportTarget();
        if (!_hit && w->IsAttacking()) {
            _hit = true;
            Emit("hit");
        }
    } else if (_picked) {
        _weaponGone = true;
    }
    if (!_removed && !enemy) {
        _removed = true;
        Emit("enemy_removed");
    }
    // The time scale as it settles: a value held for a frame, not every step of a ramp.
    const float scale = Time::timeScale();
    if (scale == _previousScale && scale != _lastScale) {
        _lastScale = scale;
        Emit("time_scale", {{"value", std::round(static_cast<double>(scale) * 1000) / 1000}});
    }
    _previousScale = scale;
    // The verdict: attacked, the weapon over and normal speed; or the time is up.
    const std::string missing = unmet ? unmet() : std::string();
    if (_hit && _weaponGone && Time::timeScale() == 1 && missing.empty())
        Verdict(true, "the enemy was attacked and the time scale is 1");
    if (Time::time() - _start > kDeadline)
        Verdict(false, !_picked ? "no weapon was picked up"
                       : !_hit  ? "the enemy was never attacked"
                       : !missing.empty() ? missing
                                          : "the time scale stayed at " + std::to_string(Time::timeScale()));
    // A passed run ends at normal speed (a landing's break may slow the game for a moment).
    if (_verdictAt >= 0 && Time::unscaledTime() - _verdictAt >= kLinger && (_exitCode != 0 || _lastScale == 1))
        engine::Application::Quit(_exitCode);
}

}  // namespace content
