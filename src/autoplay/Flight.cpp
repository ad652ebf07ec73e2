// The flight: the tutorial's touch, the break picture, and the steering stick (Steering.cpp).
#include "autoplay/AutoplayBot.h"

#include "autoplay/ScreenQuery.h"
#include "flow/BreakShower.h"
#include "flow/BreakShowerOnUI.h"
#include "flow/Tutorial.h"
#include "flow/UI.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"

using namespace autoplay;
using engine::GameObject;
using engine::Vector2;

void AutoplayBot::Flight() {
    game::UI* ui = game::UI::Instance.get();
    if (!ui) return;
    // The tutorial's freeze: the swipe arrows ask for a touch.
    game::Tutorial* tutorial = ui->Tutorial();
    if (tutorial && Shown(tutorial->_arrows)) {
        progress_.stuckSince = -1;
        progress_.heightFrame = frame_;
        if (held_) {
            Release();
            Wait(Reaction());
            return;
        }
        if (Ready()) {
            Tap(JoystickPoint());
            Wait(Reaction());
        }
        return;
    }
    // The bonus level's tutorial holds the flight until a new touch.
    if (BonusTutorialTap()) return;
    if (options_.pictures && !progress_.flightPictured) {
        game::BreakShowerOnUI* picture = breakPicture_.get();
        if (picture && picture->isActiveAndEnabled()) {
            if (++progress_.breakShownFrames >= 6) {
                engine::Color background{0.16f, 0.2f, 0.3f, 1};
                if (game::BreakShower* shower = breakShower_.get())
                    if (GameObject* cam = shower->_breakCam.get())
                        if (auto* c = cam->GetComponent<engine::Camera>()) background = c->backgroundColor;
                Picture("flight", ObjectOf(picture->_image), &background);
                progress_.flightPictured = true;
            }
        } else {
            progress_.breakShownFrames = 0;
        }
    }
    if (!Ready() && !held_) return;
    Steer();
}


Vector2 AutoplayBot::JoystickPoint() const {
    // Low in the middle of the screen, clear of the displays at the top and the banner at the bottom.
    return {0.5f * static_cast<float>(engine::Screen::width()), 0.32f * static_cast<float>(engine::Screen::height())};
}

