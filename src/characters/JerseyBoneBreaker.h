#pragma once
// Re-binds the skinned mesh on this object to another character's skeleton by bone names, so that a
// separately made piece of clothing can be put on a character.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class JerseyBoneBreaker : public engine::Behaviour<JerseyBoneBreaker> {
public:
    static constexpr const char* kTypeName = "JerseyBoneBreaker";

    engine::Ref<engine::GameObject> target;  // the character whose skeleton the mesh is bound to

    void Activate(engine::GameObject* newTarget);
    // The same with the stored target; also logs every bone that the target lacks.
    void Activate();

    void Start() override { Activate(target.get()); }
    void Fields(engine::FieldVisitor& f) override { f("target", target); }

private:
    void Rebind(bool report);
};

}  // namespace game
