// The money label, rewarded coins and the coin or dollar look.
#include <gtest/gtest.h>

#include "RewardsTestSupport.h"
#include "platform/ui/Text.h"
#include "rewards/CoinChanger.h"
#include "rewards/MoneyRefresher.h"
#include "rewards/MoneyRewerdedButton.h"
#include "save/PreferenceKeys.h"

using namespace game;

// The balance goes from 40 by three times 30 to 130. The button object carries both the
// advertisement button and the reward, and the test passes no reference between them.
TEST(MoneyDisplayTest, TheLabelShowsTheBalanceAndThreeWatchedAdsAddNinetyCoins) {
    rewardstest::Level l(2);
    l.store->SetMoney(40);
    auto& label = engine::GameObject::Create("Money").AddComponent<engine::Text>();
    label.gameObject().AddComponent<MoneyRefresher>();
    engine::GameObject& buttonObject = engine::GameObject::Create("MoreCoins");
    auto& ad = buttonObject.AddComponent<RewardedAdButton>();
    auto& offer = engine::GameObject::Create("Offer").AddComponent<engine::Text>();
    auto& reward = buttonObject.AddComponent<MoneyRewerdedButton>();
    reward._moneyText = &label.gameObject();
    reward._addMoneyText = &offer.gameObject();
    // The labels are empty until this frame; it fills in both the balance and the offer.
    l.Frames(1);
    EXPECT_EQ(label.text, "40");
    EXPECT_EQ(offer.text, "+30");
    for (int i = 0; i < 3; ++i) {
        ad.Press();
        // The money is checked only after these frames, which leave the advertisement's result
        // time to arrive before the next press.
        l.Frames(2);
    }
    reward.FinishRewardedAd(false);  // a failed one adds nothing
    // 160 here would mean that the failed advertisement had paid as well.
    EXPECT_EQ(l.store->Money(), 130);
    EXPECT_EQ(label.text, "130");
}

TEST(MoneyDisplayTest, TheMoneyTypeChoosesTheLookAndAnUnknownOneLeavesItAlone) {
    rewardstest::Level l(2);
    engine::GameObject& icon = engine::GameObject::Create("Icon");
    engine::GameObject& coin = engine::GameObject::Create("Coin", &icon.transform());
    engine::GameObject& dollars = engine::GameObject::Create("Dollars", &icon.transform());
    auto& changer = icon.AddComponent<CoinChanger>();
    changer._coin = &coin;
    changer._dollars = &dollars;
    struct Case {
        int type;
        bool coin, dollars;
    };
    for (const Case& c : {Case{1, false, true}, Case{0, true, false}, Case{2, true, true}}) {
        // Both icons are switched on before each case. Without this the unknown type 2 would
        // inherit the look of type 0 before it, and the test could not tell "left alone" from
        // "coin chosen".
        coin.SetActive(true);
        dollars.SetActive(true);
        // The type is written straight to the preferences, so the look changes only through the
        // RefreshAll that follows.
        engine::PreferenceStore::SetInt(PreferenceKeys::kMoneyType, c.type);
        CoinChanger::RefreshAll();
        EXPECT_EQ(coin.activeSelf(), c.coin) << c.type;
        EXPECT_EQ(dollars.activeSelf(), c.dollars) << c.type;
    }
}
