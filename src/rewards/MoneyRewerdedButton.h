#pragma once
// A button that grants a fixed number of coins for a watched rewarded advertisement (the
// RewardedAdButton on the same object shows it). The coins reach the save file with the next save.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class MoneyRewerdedButton : public engine::Behaviour<MoneyRewerdedButton> {
public:
    static constexpr const char* kTypeName = "MoneyRewerdedButton";

    engine::Ref<engine::GameObject> _moneyText;     // the balance label; may be unset
    engine::Ref<engine::GameObject> _addMoneyText;  // the offer's label
    int _rewardedCoins = 30;

    void FinishRewardedAd(bool success);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_moneyText", _moneyText);
        f("_addMoneyText", _addMoneyText);
        f("_rewardedCoins", _rewardedCoins);
    }
};

}  // namespace game
