#pragma once
// Turns an intact level piece (glass pane, wooden ring) into flying shards the first time it is touched.
// The shards are prepared under a hidden shards parent, each with a kinematic body and a collider.
// On the level's first frame the shards join the physics world parked (hidden, asleep, on the
// Parked layer), so the break only shows them and puts them back on their layers: no body joins
// the world in play.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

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
    bool ShardsParked() const { return !_parked.empty(); }

    void Start() override;

    void Fields(engine::FieldVisitor& f) override {
        f("_firtsObject", _firtsObject);
        f("_shardsParent", _shardsParent);
        f("_shards", _shards);
        f("_isBreak", _isBreak);
    }

private:
    engine::Routine Shattering(engine::Vector3 p);
    void ParkShards();
    void UnparkShards();

    // The shards' own colliders, listed while parking (the level's first frame), which the shattering
    // takes away after a second: listing them then would allocate in play.
    std::vector<engine::Ref<engine::Collider>> _shardColliders;
    // What parking changed, to put back at the break: each object's layer, the renderers it hid.
    struct Parked {
        engine::Ref<engine::GameObject> object;
        int layer = 0;
    };
    std::vector<Parked> _parked;
    std::vector<engine::Ref<engine::MeshRenderer>> _hidden;
    bool _isBreak = false;
};

}  // namespace game
