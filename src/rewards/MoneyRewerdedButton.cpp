/*
 * Pays a fixed sum of coins once the rewarded button on the same object reports success. Start
 * registers the callback and labels the offer; FinishRewardedAd changes the balance in LoaderData.
 */
#include "rewards/MoneyRewerdedButton.h"

#include <string>

#include "platform/engine/Log.h"
#include "rewards/RewardedAdButton.h"
#include "rewards/Widgets.h"
#include "save/LoaderData.h"

namespace game {

void MoneyRewerdedButton::Start() {
    if (auto* button = GetComponent<RewardedAdButton>()) {
        // The callback may outlive this component, so it holds a Ref and checks it before the
        // call.
        engine::Ref<MoneyRewerdedButton> self(this);
        button->SetResultCallback([self](bool success) {
            if (self) self->FinishRewardedAd(success);
        });
    } else {
        engine::Log::Warn("MoneyRewerdedButton: no rewarded-ad button on ", gameObject().name());
    }
    widgets::SetText(_addMoneyText.get(), "+" + std::to_string(_rewardedCoins));
}

void MoneyRewerdedButton::FinishRewardedAd(bool success) {
    if (!success) return;
    LoaderData* store = LoaderData::Instance.get();
    if (!store) return;
    store->SetMoney(store->Money() + _rewardedCoins);
    // Read back from the store, so the label shows the balance actually held.
    if (_moneyText) widgets::SetText(_moneyText.get(), std::to_string(store->Money()));
}

}  // namespace game
