#pragma once
// Follows a falling player for the drop-test scene and logs, once per frame in which something
// happened, which parts broke (and on what, losing how much speed), were cut or were thrown up.
// It launches the player on its first frame and reports when the body has come to rest.
#include <sstream>
#include <string>
#include <vector>

#include "characters/Player.h"
#include "platform/engine/Component.h"

namespace content {

class DropTestWatcher : public engine::Behaviour<DropTestWatcher> {
public:
    static constexpr const char* kTypeName = "DropTestWatcher";

    // Sits on each body part and remembers the last marked surface it touched and how fast it came.
    class Contact : public engine::Behaviour<Contact> {
    public:
        static constexpr const char* kTypeName = "DropTestContact";
        std::string surface;
        float speed = 0;
        void OnCollisionEnter(const engine::Collision& collision) override;
    };

    engine::Ref<game::Player> player;

    void Update() override;
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override { f("player", player); }

private:
    struct Seen {
        bool broken = false, cut = false;
        float vy = 0;
    };
    // Obstacles that change once: glass and wood shattering, spikes popping, crates set moving.
    struct Obstacle {
        engine::Ref<engine::Component> component;
        bool changed = false;
    };
    void WatchObstacles(std::ostringstream& line, int& events);

    std::vector<Obstacle> _obstacles;
    bool _launched = false, _rested = false;
    float _restSince = -1;
    std::vector<Seen> _seen;
};

}  // namespace content
