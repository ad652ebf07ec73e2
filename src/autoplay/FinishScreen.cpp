// The finish panel (bonus level, doubling, next) and the part offer shown over it.
#include "autoplay/AutoplayBot.h"

#include <algorithm>

#include "autoplay/ScreenQuery.h"
#include "flow/UI.h"
#include "rewards/FinishPanel.h"
#include "rewards/LotteryBar.h"
#include "rewards/RewardedAdButton.h"
#include "rewards/SkinOfPartShowerPanel.h"

using namespace autoplay;
using engine::GameObject;

void AutoplayBot::Showcase() {
    game::SkinOfPartShowerPanel* showcase = showcase_.get();
    game::UI* ui = game::UI::Instance.get();
    game::FinishPanel* finish = ui ? ui->FinishPanel() : nullptr;
    if (!showcase || !Ready()) return;
    game::RewardedAdButton* take = finish ? finish->_openSkinPartRewardedButton.get() : nullptr;
    if (progress_.offerWanted && !progress_.offerTaken && take && Shown(&take->gameObject())) {
        if (TapElement(&take->gameObject())) progress_.offerTaken = true;
        Wait(Reaction());
        return;
    }
    if (take && take->WaitingForAd()) return;
    if (TapElement(showcase->_skipButton.get())) Wait(Reaction());
}

void AutoplayBot::FinishScreen() {
    game::UI* ui = game::UI::Instance.get();
    game::FinishPanel* finish = ui ? ui->FinishPanel() : nullptr;
    if (!finish) return;
    GameObject* next = finish->_nextButton.get();
    GameObject* bonus = ObjectOf(finish->_bonusRewardedButton);
    GameObject* twice = ObjectOf(finish->_doubleRewardedButton);

    if (options_.pictures && !progress_.finishPictured && frame_ - viewSince_ >= 30 && (Shown(next) || Shown(bonus))) {
        Picture("finish", Shown(next) ? next : bonus);
        progress_.finishPictured = true;
        Wait(10);
        return;
    }
    if (progress_.nextPressed || progress_.bonusTaken) return;

    // The free bonus level is always taken; one that needs an advertisement is passed by.
    if (Shown(finish->_bonusBG) && Shown(bonus) && !Shown(finish->_bonusVideoIcon)) {
        if (Ready() && TapElement(bonus)) progress_.bonusTaken = true;
        return;
    }
    // Doubling: press while the lottery's caption shows the best it reaches.
    if (Shown(twice) && progress_.doubleWanted && !progress_.doubleTried) {
        game::LotteryBar* lottery = finish->_lotteryBar.get();
        const int value = lottery ? NumberIn(lottery->LabelText()) : 0;
        if (!progress_.lotterySeen) {
            progress_.lotterySeen = true;
            progress_.lotterySince = frame_;
            progress_.lotteryBest = value;
        }
        progress_.lotteryBest = std::max(progress_.lotteryBest, value);
        // A whole swing (a second from end to end, both ways) shows every zone.
        if (frame_ - progress_.lotterySince >= 130 && value >= progress_.lotteryBest && Ready()) {
            if (TapElement(twice)) progress_.doubleTried = true;
            Wait(Reaction());
        }
        return;
    }
    if (finish->_doubleRewardedButton && finish->_doubleRewardedButton->WaitingForAd()) return;
    if (Shown(next) && Ready() && TapElement(next)) progress_.nextPressed = true;
}

