// Interruptions: the house advertisements, the rate-us prompt and the free part panel.
#include "autoplay/AutoplayBot.h"

#include "autoplay/ScreenQuery.h"
#include "platform/ui/AdvertisingOverlay.h"
#include "platform/ui/Button.h"
#include "rewards/InterstitialReward.h"
#include "services/UIRateUs.h"

using namespace autoplay;
using engine::GameObject;

void AutoplayBot::Advertisement() {
    // An interstitial is skipped as soon as it can be; a rewarded one is watched to the end.
    engine::AdvertisingOverlay* overlay = overlay_.get();
    engine::Button* skip = overlay ? overlay->skipButton() : nullptr;
    if (skip && Shown(&skip->gameObject()) && Ready()) {
        TapElement(&skip->gameObject());
        Wait(Reaction());
    }
}

void AutoplayBot::RateUs() {
    if (!Ready() || progress_.rateAnswered) return;
    game::UIRateUs* prompt = rateUs_.get();
    if (!prompt) return;
    // Mostly a yes; sometimes a no, or the prompt closed.
    if (progress_.rateAnswer < 0) progress_.rateAnswer = static_cast<int>(rng_() % 10);
    GameObject* answer = progress_.rateAnswer < 6   ? prompt->YesButton.get()
                         : progress_.rateAnswer < 9 ? prompt->NoButton.get()
                                                    : prompt->CloseButton.get();
    if (TapElement(answer)) progress_.rateAnswered = true;
}


void AutoplayBot::FreePart() {
    // A look at the part, then the panel is closed.
    game::InterstitialReward* free = freePart_.get();
    if (!free || !Ready() || frame_ - viewSince_ < 30) return;
    if (TapElement(FindChild(free->_skinPanel.get(), "CloseButton"))) Wait(Reaction());
}
