/*
 * Polls the level objects instead of being called by them: each Update compares their counters and
 * flags with what was last reported, prints what is new, and changes the lane once the parachute
 * or the fan has acted. The stick callback set at launch reads that lane on every call, so
 * changing one number steers the player elsewhere. The first Update only launches; polling starts
 * with the next and goes on until all have acted or time is up.
 */
#include "content/course/ObjectsTestWatcher.h"

#include <cstdio>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace content {

namespace {
const char* const kEvents[] = {"laser", "fan_lift", "coin", "parachute", "joystick_off", "clones", "hidden"};
}  // namespace

// The sizes can only match when each laser in the list has a kind of its own, because the set
// keeps one entry per kind.
bool ObjectsTestWatcher::AllActed() const {
    for (const char* e : kEvents)
        if (!_seen.count(e)) return false;
    return _laserKinds.size() == lasers.size();
}

// The coins must be in the list before this runs, since picks are counted down from this number.
void ObjectsTestWatcher::Start() {
    _coinsLeft = static_cast<int>(coins.size());
}

void ObjectsTestWatcher::Launch() {
    _launched = true;
    if (game::Player* p = player.get()) {
        p->Push();
        p->SetJoystickEnable(true);
        // The stick a player would hold: towards the lane the course asks for (it is inverted).
        engine::Ref<game::Player> self = p;
        // The callback stays with the player, so it holds Refs and gives a zero stick when the
        // watcher or the body is gone.
        engine::Ref<ObjectsTestWatcher> watcher = this;
        p->JoystickDirection = [watcher, self] {
            game::Player* who = self.get();
            game::PartsManager* parts = who ? who->PartsManager() : nullptr;
            game::PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
            if (!pelvis || !watcher) return engine::Vector2(0);
            const engine::Vector3 at = pelvis->transform().position();
            engine::Vector2 d(at.x - watcher->_laneX, at.z);
            const float len = glm::length(d);
            // Full tilt beyond 0.3 units, proportional within, which avoids dividing by zero and
            // overshooting: 5 off gives length 1, 0.15 off gives 0.5.
            return len > 0.3f ? d / len : d / 0.3f;
        };
    }
}

// A non-empty extra must start with a comma, as it is spliced in before the closing brace.
// Flushing gets each line out at once, even into a pipe.
void ObjectsTestWatcher::Report(const std::string& name, const std::string& extra) {
    _seen.insert(name);
    std::printf("{\"event\": \"%s\", \"t\": %.2f%s}\n", name.c_str(), engine::Time::time(), extra.c_str());
    std::fflush(stdout);
}

void ObjectsTestWatcher::Update() {
    if (_done) return;
    // The player has set itself up in its first frame; it flies from the second.
    if (!_launched) {
        Launch();
        return;
    }
    for (auto& l : lasers) {
        game::Laser* laser = l.get();
        // A laser is reported for its first hit only; a non-zero count marks it as done.
        if (!laser || laser->HitCount() == 0 || _counts[laser] > 0) continue;
        _counts[laser] = laser->HitCount();
        _laserKinds.insert(static_cast<int>(laser->_type));
        game::PartOfBody* part = laser->LastHitPart();
        Report("laser", std::string(", \"kind\": \"") + game::Laser::TypeName(laser->_type) + "\", \"part\": \"" +
                            (part ? part->name() : "") + "\"");
    }
    int left = 0;
    for (auto& c : coins) left += c.get() != nullptr;
    // A coin counts as picked once its Ref is null. One line is printed per coin, even for several
    // in a frame: with 3 coins and 1 left, picked is 1, then 2.
    for (; _coinsLeft > left; --_coinsLeft) Report("coin", ", \"picked\": " + std::to_string(coins.size() - static_cast<std::size_t>(_coinsLeft) + 1));
    if (game::ClonePortal* p = portal.get(); p && p->IsUse() && !_seen.count("clones"))
        Report("clones", ", \"count\": " + std::to_string(p->Clones().size()));
    if (game::Parachute* p = parachute.get(); p && p->ThrowCount() > _counts[p]) {
        _counts[p] = p->ThrowCount();
        _laneX = parachuteLaneX;
        Report("parachute", ", \"throws\": " + std::to_string(p->ThrowCount()));
    }
    if (game::FanTube* f = fanTube.get(); f && f->LiftCount() > 0 && !_seen.count("fan_lift")) {
        _laneX = dropLaneX;
        Report("fan_lift");
    }
    if (game::Player* p = player.get(); p && p->IsStraight() && !_seen.count("joystick_off")) Report("joystick_off");
    if (game::Inactiver* h = hiding.get(); h && h->SwitchCount() > _counts[h]) {
        _counts[h] = h->SwitchCount();
        Report("hidden", std::string(", \"piece\": \"") + h->name() + "\", \"shown\": " + (h->IsActive() ? "true" : "false"));
    }
    if (AllActed() || engine::Time::unscaledTime() > kTimeout) Finish();
}

void ObjectsTestWatcher::Finish() {
    _done = true;
    const bool all = AllActed();
    if (!all) {
        std::string missing;
        for (const char* e : kEvents)
            if (!_seen.count(e)) missing += std::string(missing.empty() ? "" : ", ") + e;
        // With no event missing, only the laser kinds can have fallen short.
        engine::Log::Info("Objects test: these objects never acted: ", missing.empty() ? "a laser kind" : missing);
    }
    engine::Application::Quit(all ? 0 : 1);
}

void ObjectsTestWatcher::LateUpdate() {
    engine::Transform* cam = camera.get();
    game::Player* p = player.get();
    game::PartsManager* parts = p ? p->PartsManager() : nullptr;
    game::PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    if (!cam || !pelvis) return;
    const engine::Vector3 at = pelvis->transform().position();
    cam->SetPosition(at + engine::Vector3(0, 7, -5));
    cam->LookAt(at);
}

}  // namespace content
