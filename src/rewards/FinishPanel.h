#pragma once
// The end-of-level reward screen: computes and pays the run's coins (coin by coin), offers doubling
// through a rewarded advertisement and the lottery arrow, shows the group markers and the skin part
// the player works towards, offers the bonus level and, at the end of a group, that part in full
// screen; then hands over to the next scene.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "rewards/PriorityPicks.h"
#include "rewards/ShownPartModel.h"
#include "save/PartInfo.h"

namespace game {

class LotteryBar;
class RewardedAdButton;
class SkinOfPartShowerPanel;

class FinishPanel : public engine::Behaviour<FinishPanel> {
public:
    static constexpr const char* kTypeName = "FinishPanel";

    // Settings.
    engine::Ref<engine::GameObject> _bonusBG;
    engine::Ref<engine::GameObject> _coin;  // template of the flying coin
    engine::Ref<LotteryBar> _lotteryBar;
    engine::Ref<SkinOfPartShowerPanel> _skinOfPartShower;
    engine::Ref<engine::GameObject> _addCoinsText;
    engine::Ref<engine::GameObject> _moneyText;
    engine::Ref<engine::GameObject> _moneyIcon;
    engine::Ref<engine::GameObject> _nextButton;
    engine::Ref<RewardedAdButton> _doubleRewardedButton;
    engine::Ref<RewardedAdButton> _bonusRewardedButton;
    engine::Ref<RewardedAdButton> _openSkinPartRewardedButton;
    engine::Ref<engine::GameObject> _nextLevelPanel;
    engine::Ref<engine::GameObject> _level1, _level2, _level3;
    std::string _levelClosedSprite = "level_closed", _levelCompleteSprite = "level_complete",
                _levelNextSprite = "level_next";
    engine::Ref<engine::GameObject> _partShowBackground;
    engine::Ref<engine::Transform> _partShowPoint;
    float _scale = 1;
    engine::Ref<engine::GameObject> _bonusText;
    engine::Ref<engine::GameObject> _bonusVideoIcon;

    // Operations.
    void Open();
    void StartOpening();
    void TryLoadNextLevel();
    void DoubleRewarded(bool success);
    void LoadBonusLevel(bool success);
    void LoadFreeBonusLevel();
    void GetSkin(bool success);
    void ShowSkinFullScreen();
    void CloseSkinPanel();
    // The active scene's name, lower-cased, contains "bonus".
    bool isBonusLevel() const;
    // Makes the flying coins of the payout, hidden under the panel, while the level loads (the UI
    // calls it as it starts), so paying makes none. Without it the payout makes them as it goes.
    void PrepareCoins();
    // Makes what the panel and its showcase show now, with the level: the flying coins and the
    // part models.
    void PrepareAhead();
    static constexpr int kFlyingCoins = 10;

    // What the panel shows and where it is, for callers, tests and the autoplay bot.
    int AddCoins() const { return _addCoins; }
    const std::string& AddCoinsText() const { return _addCoinsTextShown; }
    const std::string& MoneyText() const { return _moneyTextShown; }
    const std::vector<int>& MarkerNumbers() const { return _markerNumbers; }
    const std::vector<std::string>& MarkerSprites() const { return _markerSprites; }
    float NextLevelPanelX() const { return _nextLevelPanelX; }
    engine::GameObject* ShownPart() const { return _model.Shown(); }
    bool PayingOut() const { return _paying; }
    int CoinsPaid() const { return _coinsPaid; }
    // Set once the panel called the UI's NextLevel; then it does nothing more.
    bool HandedOver() const { return _handedOver; }
    bool HandedOverToBonus() const { return _handedOverBonus; }

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Refresh();
    void CreatePart();
    void ShowCandidate(PartInfo part);
    void ShowMoney();
    void ShowAddCoins();
    void BeginPayout();
    void NextLevel(bool loadBonusLevel);
    engine::Routine Opening();
    engine::Routine LoadDelay();

    ShownPartModel _model;
    PriorityPicks _picks{true};  // kept: its list keeps its room from showing to showing
    std::vector<engine::Ref<engine::GameObject>> _readyCoins;  // from PrepareCoins, taken in turn
    int _addCoins = 0;
    bool _loadBonusLevel = false;
    bool _bonus = false;
    bool _opened = false;
    bool _paying = false;
    bool _handedOver = false, _handedOverBonus = false;
    int _coinsPaid = 0;
    std::string _addCoinsTextShown, _moneyTextShown;
    std::vector<int> _markerNumbers;
    std::vector<std::string> _markerSprites;
    float _nextLevelPanelX = 0;
};

}  // namespace game
