#pragma once
// The level UI controller, one per level scene (UI::Instance): sets the level up on its first frame
// (spawn points, canvas, banner, interstitial, labels), switches the panels, hands the launch over to
// the flying character, reports the level's start and finish and loads the next scene or reloads
// this one.
#include <string>

#include "flow/UIBody.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Notification.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace game {

class CannonPanel;
class FinishPanel;
class PushPanel;
class RevivalScreen;
class Shop;
class Tutorial;
class WeaponsPanel;

class UI : public engine::Behaviour<UI, engine::SceneSingleton<UI>> {
public:
    static constexpr const char* kTypeName = "UI";
    static constexpr float kInterstitialAfter = 17;  // seconds of game time since the start
    static constexpr const char* kInterstitialPlacement = "interstitial";
    static constexpr const char* kBonusScene = "Bonus 1";

    // Raised when the character is launched.
    static inline engine::Notification HeroPushed;

    // Settings (the panel prefab fills them).
    engine::Ref<engine::Joystick> _joystick;
    engine::Ref<game::UIBody> UIBody;  // the in-flight break counter
    engine::Ref<engine::GameObject> _gamePanel;
    engine::Ref<engine::GameObject> _gameoverPanel;
    engine::Ref<game::FinishPanel> _finishPanel;
    engine::Ref<game::Shop> _shopPanel;
    engine::Ref<game::WeaponsPanel> _weaponspPanel;
    engine::Ref<game::CannonPanel> _cannonPanel;
    engine::Ref<engine::GameObject> _pushPanel;
    engine::Ref<engine::GameObject> _settings;
    engine::ParticleSystem::Gradient _speedometerGradient;
    engine::Ref<engine::Text> _speedometer;
    engine::Ref<engine::Animator> animator;  // the game panel's "Hide" and "Show"
    engine::Ref<engine::GameObject> _shopButton, _weaponsButton, _settingsButton;
    engine::Ref<game::RevivalScreen> _revivalScreen;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Text> _levelText;

    // Exposed panels.
    engine::Joystick* Joystick() const { return _joystick.get(); }
    game::FinishPanel* FinishPanel() const;
    // The shop and weapons panels' objects, and the panels.
    engine::GameObject* Shop() const;
    game::Shop* SkinShop() const;
    engine::GameObject* Weapons() const;
    game::WeaponsPanel* WeaponsPanel() const;
    engine::GameObject* PushPanel() const { return _pushPanel.get(); }
    game::PushPanel* LaunchPanel() const;
    game::Tutorial* Tutorial() const;
    engine::Canvas* Canvas() const { return GetComponent<engine::Canvas>(); }

    // Launch.
    void Push();
    void PushEnemies();
    void ShowArrow();
    // Canvas mode.
    void ScreenSpaceOverlay();
    void ScreenSpaceCamera();
    // Panels.
    void OpenShop();
    void CloseShop();
    void OpenWeapons();
    void CloseWeapons();
    void OpenGDPR();
    void CloseGDPR();
    void OpenRevivalScreen();
    void CloseRevivalScreen(bool isSuccess);
    void GameOver();
    void OpenCannonPanel();
    void CloseCannonPanel();
    void CloseGamePanel();
    void HideGamePanel();
    void ShowGamePanel();
    void SetSpeedometer(float speed, float breakValue);
    void OpenFinishPanel();
    // The end of the level.
    void RestartLevel();
    void NextLevel(bool isBonusLevel);

    // The speedometer's text for a speed: two decimals, halves to even, no trailing zeros.
    static std::string SpeedText(float speed);
    // The level caption: "BONUS LEVEL" in a bonus scene, else "LEVEL " and the level.
    static std::string LevelCaption(bool bonusScene, int level);
    void RefreshMoney();

    // What the controller was asked, for callers and tests.
    float SpeedometerSpeed() const { return _speed; }
    float SpeedometerFraction() const { return _fraction; }
    int RevivalScreenOpenings() const { return _revivalOpenings; }
    int FinishPanelOpenings() const { return _finishOpenings; }
    int GamePanelShowings() const { return _gamePanelShowings; }
    bool Pushed() const { return _pushed; }
    bool InterstitialRequested() const { return _interstitialRequested; }

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void PlaceCharacters();
    void SetTutorialHand(bool on);

    engine::Ref<game::Tutorial> _tutorial;
    float _speed = 0, _fraction = 0;
    int _revivalOpenings = 0, _finishOpenings = 0, _gamePanelShowings = 0;
    bool _pushed = false;
    bool _interstitialRequested = false;
    bool _levelEnded = false;
    bool _cannonOpened = false;
};

}  // namespace game
