// The cannon panel: a tap as the meter's pointer swings through the middle.
#include "autoplay/AutoplayBot.h"

#include <cmath>

#include "autoplay/ScreenQuery.h"
#include "flow/CannonPanel.h"
#include "flow/UI.h"
#include "platform/engine/Transform.h"

using namespace autoplay;
using engine::GameObject;

void AutoplayBot::Cannon() {
    game::UI* ui = game::UI::Instance.get();
    game::CannonPanel* panel = ui ? ui->_cannonPanel.get() : nullptr;
    if (!panel) return;
    GameObject* meter = panel->_curvedMeter.get();
    if (options_.pictures && !progress_.cannonPictured && frame_ - viewSince_ >= 8) {
        Picture("cannon", FindChild(meter, "Hub"));
        progress_.cannonPictured = true;
        return;
    }
    if (progress_.cannonTapped || !Shown(meter)) return;
    // Watch the pointer swing and tap as it reaches the middle: the tap lands two frames later.
    engine::Transform* pointer = panel->_pointer.get();
    if (!pointer) return;
    const float angle = Signed(pointer->localEulerAngles().z);
    const float step = progress_.pointerSeen ? angle - progress_.pointerAngle : 0;
    progress_.pointerSeen = true;
    progress_.pointerAngle = angle;
    if (step == 0) return;
    if (std::fabs(angle + 2 * step) <= std::fabs(step) * 0.75f + 0.5f && TapElement(meter)) progress_.cannonTapped = true;
}

