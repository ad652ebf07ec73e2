#include "characters/ParentConnector.h"

namespace game {

void ParentConnector::SetTarget(engine::Transform* child) {
    _childTransform = child;
    if (child) _offset = child->position() - transform().position();
}

void ParentConnector::FixedUpdate() {
    engine::Transform* child = _childTransform.get();
    if (!child) return;
    // Moving the root moves the child with it: the child is put back where it was.
    transform().SetPositionKeeping(child->position() - _offset, *child);
}

}  // namespace game
