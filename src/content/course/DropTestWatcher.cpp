/*
 * Launches the player once, then turns changes of state into log lines. A small recorder on each
 * body part keeps the last marked surface touched, and the late update compares every part with
 * what it saw the frame before, naming that surface when a part breaks or is cut. Obstacles are
 * checked in the same pass, so one line holds the whole frame. After the body has stayed slow long
 * enough, a single summary is logged.
 */
#include "content/course/DropTestWatcher.h"

#include <sstream>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "level_objects/BreakObstacle.h"
#include "level_objects/Ground.h"
#include "level_objects/PhysicObstacl.h"
#include "level_objects/Spikes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace content {

namespace {
// An upward kick of at least this much between two frames counts as a throw.
constexpr float kThrowKick = 4;
// Metres per second; the fastest part still on the body must be at or below this to count as
// still.
constexpr float kRestSpeed = 1;
}  // namespace

// Touches on colliders without a Ground marker are ignored, so the previous surface stays on
// record. The name gets its direct parent in front, as in "TwistingPlatform/Top", to tell apart
// children that share a name.
void DropTestWatcher::Contact::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* other = collision.collider.get();
    if (!other || !other->GetComponent<game::Ground>()) return;
    surface = other->gameObject().name();
    if (engine::Transform* up = other->transform().parent()) surface = up->gameObject().name() + "/" + surface;
    if (auto* part = GetComponent<game::PartOfBody>()) speed = part->LastSpeed();
}

// Does its work once, on the first update in which the player and its parts manager both exist;
// until then it simply tries again.
void DropTestWatcher::Update() {
    game::Player* p = player.get();
    if (_launched || !p || !p->PartsManager()) return;
    _launched = true;
    for (game::PartOfBody* part : p->PartsManager()->Parts())
        if (part && !part->GetComponent<Contact>()) part->gameObject().AddComponent<Contact>();
    for (auto* o : engine::FindObjectsOfType<game::BreakObstacle>()) _obstacles.push_back({o, false});
    for (auto* o : engine::FindObjectsOfType<game::Spikes>()) _obstacles.push_back({o, false});
    for (auto* o : engine::FindObjectsOfType<game::PhysicObstacl>()) _obstacles.push_back({o, false});
    // Comes last, so the recorders and the obstacle list are in place before the first collision.
    p->Push();
    engine::Log::Debug("Drop test: ", p->name(), " dropped from ", p->transform().position().y, " m");
}

// Reports each obstacle once, then skips it, as it does one whose reference has gone empty. The
// event count is shared with the caller so that separators continue correctly across both halves
// of the line.
void DropTestWatcher::WatchObstacles(std::ostringstream& line, int& events) {
    for (Obstacle& o : _obstacles) {
        engine::Component* c = o.component.get();
        if (!c || o.changed) continue;
        const char* what = nullptr;
        if (auto* shell = dynamic_cast<game::BreakObstacle*>(c); shell && shell->IsBreak()) what = "shattered";
        if (auto* spikes = dynamic_cast<game::Spikes*>(c))
            if (spikes->_spikes && spikes->_spikes->localPosition() == spikes->_activateLocalPosition) what = "popped its spikes";
        if (dynamic_cast<game::PhysicObstacl*>(c))
            if (auto* body = c->GetComponent<engine::Rigidbody>(); body && !body->isKinematic()) what = "was knocked loose";
        if (!what) continue;
        o.changed = true;
        line << (events++ ? "; " : "") << c->name() << " " << what;
    }
}

void DropTestWatcher::LateUpdate() {
    game::Player* p = player.get();
    game::PartsManager* parts = p ? p->PartsManager() : nullptr;
    if (!_launched || !parts) return;
    auto list = parts->Parts();
    // Entries are matched to parts by index, so this relies on the parts list keeping its order.
    // New entries start as whole, uncut and motionless.
    _seen.resize(list.size());
    std::ostringstream line;
    int events = 0;
    float fastest = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        game::PartOfBody* part = list[i];
        if (!part) continue;
        Seen& seen = _seen[i];
        const engine::Vector3 v = part->RigigbodyVelocity();
        // Parts cut off (and whatever hangs on them) fly on without gravity: only the body counts.
        bool onBody = true;
        for (game::PartOfBody* up = part; up; up = up->ParentPart()) onBody &= !up->IsCut();
        if (onBody) fastest = std::max(fastest, glm::length(v));
        auto* contact = part->GetComponent<Contact>();
        const std::string where = contact && !contact->surface.empty() ? contact->surface : "?";
        if (part->IsSkeletion() && !seen.broken) {
            line << (events++ ? "; " : "") << part->name() << " broke on " << where;
            if (contact) line << " at " << static_cast<int>(contact->speed * 10) / 10.0f << " m/s";
        }
        if (part->IsCut() && !seen.cut) line << (events++ ? "; " : "") << part->name() << " was cut by " << where;
        // Both tests are needed: landing takes vertical speed from -20 to 0, a gain of 20 but no
        // throw, while -3 to 6 passes both.
        if (v.y - seen.vy > kThrowKick && v.y > kThrowKick)
            line << (events++ ? "; " : "") << part->name() << " was thrown up at " << static_cast<int>(v.y * 10) / 10.0f
                 << " m/s";
        seen.broken = part->IsSkeletion();
        seen.cut = part->IsCut();
        seen.vy = v.y;
    }
    WatchObstacles(line, events);
    if (events)
        engine::Log::Debug("Drop test frame ", engine::Time::frameCount(), " (", static_cast<int>(engine::Time::time() * 100) / 100.0f,
                          " s): ", line.str());
    // Report the end of the fall once the body has stayed still for half a second.
    if (_rested) return;
    // Any faster movement clears the start time, so the half second must be unbroken.
    if (fastest > kRestSpeed) {
        _restSince = -1;
        return;
    }
    if (_restSince < 0) _restSince = engine::Time::time();
    if (engine::Time::time() - _restSince < 0.5f) return;
    _rested = true;
    int broken = 0, cut = 0;
    for (auto* part : list) {
        broken += part && part->IsSkeletion();
        cut += part && part->IsCut();
    }
    // Gives the moment stillness began, not the moment it was confirmed: still from 9.2 s, logged
    // at 9.7 s, reads 9.2.
    engine::Log::Debug("Drop test: at rest after ", static_cast<int>(_restSince * 100) / 100.0f, " s with ", broken,
                      " of 15 parts broken and ", cut, " cut");
}

}  // namespace content
