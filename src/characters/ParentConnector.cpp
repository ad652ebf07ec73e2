#include "characters/ParentConnector.h"

namespace game {

void ParentConnector::SetTarget(engine::Transform* child) {
    _childTransform = child;
    if (child) _offset = child->position() - transform().position();
}

void ParentConnector::FixedUpdate() {
    engine::Transform* child = _childTransform.get();
    if (!child) return;
    const engine::Vector3 c = child->position();
    transform().SetPosition(c - _offset);
    // Moving the root moved the child with it: put the child back.
    child->SetPosition(c);
}

}  // namespace game
