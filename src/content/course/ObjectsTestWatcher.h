#pragma once
// Follows the player of the objects-test scene: launches it, steers it from lane to lane as the
// objects act, keeps the camera on it, prints {"event": NAME, "t": game seconds, ...} to stdout for
// each effect seen and ends the run when every object has acted (or it times out).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "characters/ClonePortal.h"
#include "characters/Player.h"
#include "level_objects/Coin.h"
#include "level_objects/FanTube.h"
#include "level_objects/Inactiver.h"
#include "level_objects/JoystickDisablingOnPosition.h"
#include "level_objects/Laser.h"
#include "level_objects/Parachute.h"
#include "platform/engine/Component.h"

namespace content {

class ObjectsTestWatcher : public engine::Behaviour<ObjectsTestWatcher> {
public:
    static constexpr const char* kTypeName = "ObjectsTestWatcher";
    static constexpr float kTimeout = 90;  // seconds of real frame time

    engine::Ref<game::Player> player;
    engine::Ref<engine::Transform> camera;
    std::vector<engine::Ref<game::Laser>> lasers;
    std::vector<engine::Ref<game::Coin>> coins;
    engine::Ref<game::ClonePortal> portal;
    engine::Ref<game::Parachute> parachute;
    engine::Ref<game::FanTube> fanTube;
    engine::Ref<game::JoystickDisablingOnPosition> dropSurface;
    engine::Ref<game::Inactiver> hiding;
    float parachuteLaneX = 3, dropLaneX = 7;  // where the player is steered after the parachute and the fan

    // What the run has seen: event names, and the laser kinds among them.
    const std::set<std::string>& Seen() const { return _seen; }
    bool AllActed() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override { f("player", player); }

private:
    void Launch();
    void Report(const std::string& name, const std::string& extra = "");
    void Finish();

    std::set<std::string> _seen;
    std::set<int> _laserKinds;
    std::map<const void*, int> _counts;  // per object: the count last reported
    int _coinsLeft = 0;
    float _laneX = 0;
    bool _done = false, _launched = false;
};

}  // namespace content
