/*
 * Chooses the first child as the transform that YawTurner::Update turns; without a child it only
 * logs a warning.
 */
#include "level_objects/TwistingPlatform.h"

#include "platform/engine/Log.h"

namespace game {

void TwistingPlatform::Start() {
    if (transform().childCount() > 0)
        _turning = transform().GetChild(0);
    else
        engine::Log::Warn("Twisting platform ", name(), " has no child to turn");
}

}  // namespace game
