// The shop (pictured once, then left) and the settings and tools pages (left at once).
#include "autoplay/AutoplayBot.h"

#include "autoplay/ScreenQuery.h"
#include "flow/UI.h"

using namespace autoplay;
using engine::GameObject;

void AutoplayBot::Shop() {
    // A purchase in progress takes the whole frame, so the page is not left halfway through it.
    if (BuyInShop()) return;
    if (game::UI* ui = game::UI::Instance.get()) {
        if (options_.pictures && !progress_.shopPictured) {
            // The page must have been in view for 20 frames before it is pictured; leaving it
            // waits for a later frame.
            if (frame_ - viewSince_ >= 20) {
                Picture("shop", ui->Shop());
                progress_.shopPictured = true;
                Wait(10);
            }
        } else if (Ready()) {
            TapElement(FindChild(ui->Shop(), "BackButton"));
            Wait(Reaction());
        }
    }
}

void AutoplayBot::Page() {
    if (BuyTool()) return;
    if (game::UI* ui = game::UI::Instance.get(); ui && Ready()) {
        // Settings takes precedence; if it is not showing, the tools page is assumed.
        GameObject* page = Shown(ui->_settings) ? ui->_settings.get() : ui->Weapons();
        TapElement(FindChild(page, "BackButton"));
        Wait(Reaction());
    }
}
