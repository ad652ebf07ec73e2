#pragma once
// Keeps every level finishable: a flying player whose body has not dropped for a few seconds is
// caught on something (a ledge it came to rest on, a limb wedged in a gap) that the stick alone may
// not free it from. It then gets a hop with a push towards the vertical axis of the finish, round
// which the route runs; a body still caught is first lifted clear of what it touches and gets the
// next hop a quarter turn on, a little stronger each time. Nothing happens in a scene without a
// finish, nor while the player stands on the launch platform, is frozen, carries a weapon, is dead
// or has reached the finish. A body that fell far past the finish floor where nothing kills it (a
// bonus level) is put back over the floor.
#include "platform/engine/Component.h"

namespace game {

class Player;

class CaughtBodyNudge : public engine::Behaviour<CaughtBodyNudge> {
public:
    static constexpr const char* kTypeName = "CaughtBodyNudge";

    // Settings.
    float _seconds = 4;   // game seconds without dropping that count as caught
    float _drop = 0.5f;   // metres the pelvis must drop within those seconds to count as moving
    float _hop = 5;       // upward speed of the first nudge (m/s)
    float _push = 3;      // horizontal speed of the first nudge (m/s)
    float _maxLift = 5;   // the most a later nudge lifts the body clear of what holds it (m)

    int Nudges() const { return _nudges; }  // nudges since the body last moved freely

    void Awake() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Nudge();
    // How far up the body must go for every part to clear the top of what it touches (0 if nothing).
    float Lift() const;

    engine::Ref<Player> _player;
    bool _watching = false;
    float _lowest = 0;  // the height the watch started from
    float _since = 0;
    int _nudges = 0;
};

}  // namespace game
