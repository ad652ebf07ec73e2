/*
 * Follows a chosen weapon's fight from pickup to the weapon's removal, writes event lines and
 * queues pictures. Combat events arrive through a global listener between Start and OnDestroy; the
 * rest is polled in Update. Both feed the flags and the set of cut parts from which Unmet decides
 * whether the run may pass.
 */
#include "content/weapons/WeaponFightWatcher.h"

#include <cmath>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "content/HumanoidShape.h"
#include "content/weapons/FightTestWatcher.h"
#include "platform/engine/Time.h"

namespace content {

using engine::Time;

namespace {
// Centimetres are enough for a position in a line meant for reading.
double Centimetres(double v) { return std::round(v * 100) / 100; }
}  // namespace

void WeaponFightWatcher::Emit(const std::string& event, nlohmann::ordered_json extra) {
    if (out) out(FightEventLine(event, _start, extra));
}

void WeaponFightWatcher::Picture(const std::string& name) {
    // The insert succeeds only for a new name, so each moment is pictured once. Nothing is queued
    // without a callback, which is why Update can call it unchecked.
    if (picture && _pictured.insert(name).second) _pictures.push_back(name);
}

void WeaponFightWatcher::Start() {
    _start = Time::time();
    if (game::Enemy* e = enemy.get()) {
        // Kept apart from the enemy itself, because the body's parts are still inspected after the
        // Enemy component is gone.
        _enemyObject = &e->gameObject();
        _parts = e->PartsManager();
    }
    game::CombatEvents::listener = [this](const game::CombatEvent& e) {
        nlohmann::ordered_json extra = {{"weapon", e.weapon}};
        // Events with a part outside 0 to 14 get no "part" entry, which also keeps the table index
        // in range.
        if (e.part >= 0 && e.part < 15) extra["part"] = kHumanoid[static_cast<std::size_t>(e.part)].name;
        extra["at"] = {Centimetres(e.at.x), Centimetres(e.at.y), Centimetres(e.at.z)};
        Emit(e.name, extra);
        if (e.name == "explosion") _exploded = true;
        Picture(e.name);
    };
}

// The listener captures `this`; left in place, the next event would call into a destroyed watcher.
void WeaponFightWatcher::OnDestroy() { game::CombatEvents::listener = nullptr; }

void WeaponFightWatcher::Update() {
    game::Player* p = player.get();
    game::WeaponEquipper* equipper = p ? p->_weaponEquipper.get() : nullptr;
    if (!_armed && equipper && equipper->HasWeapon()) {
        _armed = true;
        _weapon = equipper->FirstWeapon();
        Picture("pickup");
    }
    if (game::Weapon* w = _weapon.get(); w && w->IsApproaching()) Picture("approach");
    if (game::Weapon* w = _weapon.get(); w && w->IsAttacking() && !_attacked) {
        _attacked = true;
        Picture("attack");
    }
    // Cut parts, each once, while the enemy's body is there to look at.
    if (_enemyObject && _parts)
        for (int i = 0; i < 15; ++i) {
            game::PartOfBody* part = _parts->Part(i);
            // The insert must come last: tried before IsCut, it would mark whole parts as seen and
            // their later cut would go unreported.
            if (!part || !part->IsCut() || !_cut.insert(i).second) continue;
            Emit("cut", {{"part", kHumanoid[static_cast<std::size_t>(i)].name}});
            Picture("cut");
        }
    if (!_enemyObject) _parts = nullptr;
    if (_attacked && !_destroyed && !enemy) {
        _destroyed = true;
        Emit("enemy_destroyed", {{"cut", _cut.size()}, {"exploded", _exploded}});
        Picture("enemy_destroyed");
    }
    if (_armed && !_removed && !_weapon) {
        _removed = true;
        Emit("weapon_removed");
        Picture("weapon_removed");
    }
    if (!_pictures.empty()) {
        // One picture per frame, oldest first, so moments that fall in the same frame each get
        // their own.
        picture(_pictures.front());
        _pictures.pop_front();
    }
}

// The first unmet condition is returned, in the order of the fight. FightTestWatcher asks every
// frame and uses the text as the reason if time runs out.
std::string WeaponFightWatcher::Unmet() const {
    if (!_attacked) return "the enemy was never attacked";
    if (_cut.empty() && !_exploded) return "the enemy was not taken apart";
    if (!_destroyed) return "the enemy is still there";
    if (!_removed) return "the weapon is still held";
    game::Player* p = player.get();
    if (!p || p->IsDead()) return "the player did not fly on";
    if (p->IsFrozen() || p->IsUsingWeapon()) return "the player is still held by the fight";
    return "";
}

}  // namespace content
