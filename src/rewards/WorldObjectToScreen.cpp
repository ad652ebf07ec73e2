/*
 * Moves its own object to another transform's position plus a fixed offset on each LateUpdate, and
 * does nothing while either transform is unset.
 */
#include "rewards/WorldObjectToScreen.h"

namespace game {

void WorldObjectToScreen::Init(engine::Transform* screenPoint, const engine::Vector3& offset) {
    _transform = &transform();
    _screenPoint = screenPoint;
    _offset = offset;
}

void WorldObjectToScreen::LateUpdate() {
    if (!_transform || !_screenPoint) return;
    _transform->SetPosition(_screenPoint->position() + _offset);
}

}  // namespace game
