// The launch panel: the start button, the power bar's push, or a touch on the character's body.
#include "autoplay/AutoplayBot.h"

#include "autoplay/ScreenQuery.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/General.h"
#include "flow/PowerBar.h"
#include "flow/PushPanel.h"
#include "flow/UI.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

using namespace autoplay;
using engine::Vector2;
using engine::Vector3;

void AutoplayBot::Launch() {
    game::UI* ui = game::UI::Instance.get();
    game::PushPanel* launch = ui ? ui->LaunchPanel() : nullptr;
    if (!launch) return;
    if (options_.pictures && !progress_.launchPictured) {
        // Once the start camera has settled.
        if (frame_ - viewSince_ >= 50) {
            Picture("launch", ui->_shopButton.get());
            progress_.launchPictured = true;
            Wait(10);
        }
        return;
    }
    if (options_.pictures && !progress_.shopVisited) {
        if (Ready() && TapElement(ui->_shopButton.get())) progress_.shopVisited = true;
        return;
    }
    if (progress_.pushed) return;
    // With coins for something, the shop and the tools first.
    if (!progress_.touchedBody && !held_ && Shown(ui->_shopButton)) {
        DecideShopping();
        if (progress_.pieceSkin >= 0 && !progress_.pieceBought) {
            if (Ready() && TapElement(ui->_shopButton.get())) Wait(Reaction());
            return;
        }
        if (progress_.tool >= 0 && !progress_.toolBought) {
            if (Ready() && TapElement(ui->_weaponsButton.get())) Wait(Reaction());
            return;
        }
    }
    if (held_ && frame_ >= progress_.touchReleaseFrame) {
        Release();
        Wait(Reaction());
        return;
    }
    if (!Ready()) return;

    // Start-button levels: the start button brings the power bar.
    // (In a bonus scene the bonus start button lies over the plain one.)
    if (Shown(launch->_startButton) || Shown(launch->_startButtonBonus)) {
        if (TapElement(launch->_startButtonBonus.get()) || TapElement(launch->_startButton.get())) Wait(Reaction());
        return;
    }

    game::PowerBar* bar = launch->_powerBar.get();
    if (bar && Shown(&bar->gameObject())) {
        // Push when the bar is high: while it rises past nine tenths, or at the top.
        engine::Image* fill = bar->_fill.get();
        const float value = fill ? fill->fillAmount() : 0;
        const bool rising = value > progress_.lastFill;
        progress_.lastFill = value;
        if (value >= 0.88f && (rising || value >= 0.97f)) {
            if (TapElement(FindChild(&bar->gameObject(), "PushButton"))) progress_.pushed = true;
        }
        return;
    }

    // Touch aiming: a finger on the character's body places the strike point.
    if (!launch->StartButtonLaunch() && !held_) {
        game::General* hub = game::General::Instance.get();
        game::Player* player = hub ? hub->Player.get() : nullptr;
        game::PartsManager* parts = player ? player->PartsManager() : nullptr;
        engine::Camera* camera = engine::Camera::main();
        engine::UISystem* uiSystem = engine::UISystem::Find();
        if (!parts || !camera) return;
        // The torso first, then the pelvis and the head: the first one in view and not under a button.
        for (int index : {7, 0, 8}) {
            game::PartOfBody* part = parts->Part(index);
            if (!part) continue;
            const Vector3 s = camera->WorldToScreenPoint(part->transform().position());
            const Vector2 at{s.x, s.y};
            if (s.z <= 0 || at.x < 0 || at.y < 0 || at.x > static_cast<float>(engine::Screen::width()) ||
                at.y > static_cast<float>(engine::Screen::height()))
                continue;
            if (uiSystem && uiSystem->Raycast(at)) continue;
            engine::Log::Debug("Autoplay: touching the body at (", static_cast<int>(at.x), ", ", static_cast<int>(at.y), ")");
            Press(at);
            progress_.touchedBody = true;
            progress_.touchReleaseFrame = frame_ + 6;
            return;
        }
    }
}

