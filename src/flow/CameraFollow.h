#pragma once
// The camera rig on the main camera. The level hub finds it when it wakes; the rig's
// follow behaviour grows with the level flow.
#include "platform/engine/Component.h"

namespace game {

class CameraFollow : public engine::Behaviour<CameraFollow> {};

}  // namespace game
