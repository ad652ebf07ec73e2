#pragma once
// The fight-test scene played with one chosen weapon kind (--weapon KIND): reports what the kind's
// cut-scene does, one JSON line each (cut with the part, shot, burst, fire with the part, explosion,
// enemy_destroyed, weapon_removed), asks for pictures at its key moments, and says what is still
// missing for a passed run: the enemy taken apart and destroyed, the weapon removed, the player
// flying on unfrozen.
#include <deque>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "characters/Enemy.h"
#include "characters/Player.h"
#include "combat/CombatEvents.h"
#include "combat/Weapon.h"
#include "platform/engine/Component.h"

namespace game {
class PartsManager;
}

namespace content {

class WeaponFightWatcher : public engine::Behaviour<WeaponFightWatcher> {
public:
    static constexpr const char* kTypeName = "WeaponFightWatcher";

    engine::Ref<game::Player> player;
    engine::Ref<game::Enemy> enemy;
    std::function<void(const std::string&)> out;
    std::function<void(const std::string&)> picture;  // takes the next frame's picture under a name

    // Empty once the fight is over as it should be; else what is missing.
    std::string Unmet() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override {
        f("player", player);
        f("enemy", enemy);
    }

private:
    void Emit(const std::string& event, nlohmann::ordered_json extra = nlohmann::ordered_json::object());
    void Picture(const std::string& name);

    engine::Ref<engine::GameObject> _enemyObject;
    game::PartsManager* _parts = nullptr;
    engine::Ref<game::Weapon> _weapon;
    std::set<int> _cut;
    std::set<std::string> _pictured;
    std::deque<std::string> _pictures;  // one a frame: a frame shows one picture
    float _start = 0;
    bool _armed = false, _attacked = false, _exploded = false, _destroyed = false, _removed = false;
};

}  // namespace content
