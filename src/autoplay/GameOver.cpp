// A lost attempt: the game-over panel's restart and the revival screen's offer.
#include "autoplay/AutoplayBot.h"

#include "autoplay/ScreenQuery.h"
#include "flow/RevivalScreen.h"
#include "flow/UI.h"
#include "platform/ui/Button.h"

using namespace autoplay;

void AutoplayBot::GameOver() {
    if (Ready() && !progress_.restartPressed) {
        // The flag is set only when the tap lands, so a hidden or covered button is tried again on
        // a later frame.
        if (game::UI* ui = game::UI::Instance.get())
            if (TapElement(FindChild(ui->_gameoverPanel.get(), "RestartButton"))) progress_.restartPressed = true;
    }
}

// Asks for one revival at most per Progress. The count rises only after a landed tap, so a button
// that is not yet interactable leaves the request open.
void AutoplayBot::Revival() {
    if (Ready() && progress_.revivesAsked == 0) {
        game::UI* ui = game::UI::Instance.get();
        game::RevivalScreen* screen = ui ? ui->_revivalScreen.get() : nullptr;
        engine::Button* revive = screen ? screen->_reviveButton.get() : nullptr;
        if (revive && revive->IsInteractable() && TapElement(&revive->gameObject())) ++progress_.revivesAsked;
    }
}
