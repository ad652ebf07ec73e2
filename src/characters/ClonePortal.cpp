#include "characters/ClonePortal.h"

#include "platform/engine/Log.h"

namespace game {

void ClonePortal::Clone() {
    if (_isUse) return;
    _isUse = true;
    engine::Log::Debug("Clone portal x", _count, " entered; clones are not made yet");
}

}  // namespace game
