#pragma once
// Watches the fight-test scene frame by frame and reports each event once as a JSON line; comes
// to the verdict and ends the run.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "characters/Enemy.h"
#include "characters/Player.h"
#include "combat/Weapon.h"
#include "platform/engine/Component.h"

namespace content {

// One event line of the fight-test scene: {"event": NAME, "t": game seconds since `start`, ...extra}.
std::string FightEventLine(const std::string& event, float start, const nlohmann::ordered_json& extra);

class FightTestWatcher : public engine::Behaviour<FightTestWatcher> {
public:
    static constexpr const char* kTypeName = "FightTestWatcher";
    static constexpr float kDeadline = 30;    // game seconds for the whole fight
    static constexpr float kLinger = 1.5f;    // real seconds shown after the verdict

    engine::Ref<game::Player> player;
    engine::Ref<game::Enemy> enemy;
    game::WeaponEquipper::Weapons kind = game::WeaponEquipper::Weapons::Katana;
    std::function<void(const std::string&)> out;
    // What else a passed run needs (empty when met); unset: nothing more.
    std::function<std::string()> unmet;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override {
        f("player", player);
        f("enemy", enemy);
    }

private:
    void Emit(const char* event, nlohmann::ordered_json extra = nlohmann::ordered_json::object());
    void Verdict(bool ok, const std::string& why);
    void ReportTarget();

    engine::Ref<game::Weapon> _weapon;
    float _start = 0, _lastScale = 1, _previousScale = 1, _verdictAt = -1;
    bool _picked = false, _targeted = false, _approached = false, _hit = false, _removed = false, _weaponGone = false;
    bool _refused = false;
    int _exitCode = 1;
    int _subscription = 0;
};

}  // namespace content
