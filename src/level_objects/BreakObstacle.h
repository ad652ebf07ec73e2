#pragma once
// Turns an intact level piece (glass pane, wooden ring) into flying shards the first time it is touched.
// The shards are prepared under a hidden shards parent, each with a kinematic body and a collider.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace game {

class BreakObstacle : public engine::Behaviour<BreakObstacle> {
public:
    static constexpr const char* kTypeName = "BreakObstacle";

    engine::Ref<engine::GameObject> _firtsObject;            // the intact piece, hidden at the break
    engine::Ref<engine::GameObject> _shardsParent;           // shown at the break
    std::vector<engine::Ref<engine::Transform>> _shards;     // released three per frame

    // Blows the shards away from `collisiton` (the body part that touched); only the first call acts.
    void Break(engine::GameObject& collisiton);
    bool IsBreak() const { return _isBreak; }

    void Fields(engine::FieldVisitor& f) override {
        f("_firtsObject", _firtsObject);
        f("_shardsParent", _shardsParent);
        f("_shards", _shards);
        f("_isBreak", _isBreak);
    }

private:
    engine::Routine Shattering(engine::Vector3 p);

    bool _isBreak = false;
};

}  // namespace game
