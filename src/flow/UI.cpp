#include "flow/UI.h"

#include <charconv>
#include <cmath>
#include <cfenv>

#include "audio_fx/AudioManager.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "flow/CameraFollow.h"
#include "flow/CannonPanel.h"
#include "flow/EventsSender.h"
#include "flow/General.h"
#include "flow/PushPanel.h"
#include "flow/RevivalScreen.h"
#include "flow/Tutorial.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/TweenSystem.h"
#include "rewards/BonusLevel.h"
#include "rewards/FinishPanel.h"
#include "rewards/InterstitialReward.h"
#include "rewards/SkinOfPartShowerPanel.h"
#include "save/LoaderData.h"
#include "save/PreferenceKeys.h"
#include "services/RateUsController.h"
#include "services/UIRateUs.h"
#include "shop/Shop.h"
#include "shop/WeaponsPanel.h"

namespace game {

namespace {

// Awake (and a matching OnEnable and OnDisable) for a panel and everything below it, hidden parts
// too, so that its first showing in play makes nothing; what was hidden stays hidden.
void WakeAhead(engine::GameObject* panel) {
    if (!panel) return;
    const bool hidden = !panel->activeSelf();
    if (hidden) panel->SetActive(true);
    for (engine::Transform* child : panel->transform().children()) WakeAhead(&child->gameObject());
    if (hidden) panel->SetActive(false);
}

}  // namespace

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

Player* ThePlayer() {
    General* hub = General::Instance.get();
    return hub ? hub->Player.get() : nullptr;
}

engine::Camera* CanvasCamera() {
    General* hub = General::Instance.get();
    CameraFollow* rig = hub ? hub->Camera.get() : nullptr;
    return rig ? rig->CanvasCam.get() : nullptr;
}

AudioManager* Audio() { return AudioManager::Instance.get(); }

}  // namespace

game::FinishPanel* UI::FinishPanel() const { return _finishPanel.get(); }
game::Tutorial* UI::Tutorial() const { return _tutorial.get(); }

engine::GameObject* UI::Shop() const { return _shopPanel ? &_shopPanel->gameObject() : nullptr; }
game::Shop* UI::SkinShop() const { return _shopPanel.get(); }
game::WeaponsPanel* UI::WeaponsPanel() const { return _weaponspPanel.get(); }
engine::GameObject* UI::Weapons() const { return _weaponspPanel ? &_weaponspPanel->gameObject() : nullptr; }

game::PushPanel* UI::LaunchPanel() const {
    engine::GameObject* panel = _pushPanel.get();
    return panel ? panel->GetComponent<game::PushPanel>() : nullptr;
}

// ---------------------------------------------------------------- level start

void UI::Start() {
    // 1-2. The characters on the level's spawn points.
    PlaceCharacters();
    // 3. The canvas in camera mode, close in front of its camera.
    if (engine::Camera* cam = CanvasCamera()) {
        cam->gameObject().SetActive(true);
        if (engine::Canvas* canvas = Canvas()) {
            canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = cam;
            canvas->planeDistance = 1.5f;
        }
    }
    // 4. The banner.
    engine::AdvertisingService& ads = engine::Services::Advertising();
    ads.ShowBanner(engine::BannerPosition::BottomCenter);
    // 5. An interstitial once the first seconds of the session are over. The service raises the
    // ad-shown-success notification itself after an interstitial was seen, so the dismissal has
    // nothing left to do.
    if (engine::Time::time() > kInterstitialAfter) {
        _interstitialRequested = true;
        if (!ads.ShowInterstitial(kInterstitialPlacement, [](bool) {}))
            engine::Log::Debug("No interstitial available");
    }
    // 6. One more level start (saved with the next save).
    LoaderData* store = LoaderData::Instance.get();
    if (store) store->SetStartCount(store->StartCount() + 1);
    // 7. No steering until the launch.
    if (Player* player = ThePlayer()) player->SetJoystickEnable(false);
    // 8-9. Labels.
    RefreshMoney();
    if (engine::Text* level = _levelText.get())
        level->SetText(LevelCaption(engine::FindObjectOfType<BonusLevel>(true) != nullptr, store ? store->Level() : 1));
    // 10. The tutorial of the scene, if it has one.
    _tutorial = engine::FindObjectOfType<game::Tutorial>(true);
    // The settings panel opens for this first frame only, so that its toggles apply the stored sound
    // and vibration choices now (their first frame is this one); it closes again before anything
    // is drawn.
    if (_settings && !_settings->activeSelf()) {
        _settings->SetActive(true);
        Invoke("CloseSettingsPanel", 0, [this] { SetActive(_settings, false); });
    }
    // 11. The finish panel's flying coins and part models are made now, so the finish makes none;
    // the panels that first show in play wake now too (nothing is drawn in between).
    if (game::FinishPanel* panel = _finishPanel.get()) {
        panel->PrepareAhead();
        WakeAhead(&panel->gameObject());
        if (auto* showcase = panel->_skinOfPartShower.get()) WakeAhead(&showcase->gameObject());
    }
    if (auto* rateUs = engine::FindObjectOfType<game::RateUsController>(true))
        if (auto* prompt = rateUs->UIRateUs.get()) WakeAhead(&prompt->gameObject());
    if (game::Shop* shop = _shopPanel.get()) WakeAhead(&shop->gameObject());
    if (game::RevivalScreen* revival = _revivalScreen.get()) revival->BindButton();
    engine::TweenSystem::Find();  // the tweens' system, made now rather than by the level's first tween
    if (auto* reward = engine::FindObjectOfType<game::InterstitialReward>(true)) reward->PrepareModel();
    // 12. What the shop shows is made at the end of this frame's updates, once the player is dressed.
    Invoke("PrepareShop", 0, [this] {
        if (game::Shop* shop = _shopPanel.get()) shop->PrepareAhead();
    });
}

void UI::PlaceCharacters() {
    General* hub = General::Instance.get();
    if (Player* player = ThePlayer()) {
        if (engine::GameObject* point = engine::Find("spawn_point_player"))
            player->transform().SetPosition(point->transform().position());
        else
            engine::Log::Warn("UI: no spawn_point_player in the scene");
    }
    if (!hub) return;
    for (std::size_t i = 0; i < hub->Enemies.size(); ++i) {
        Enemy* enemy = hub->Enemies[i].get();
        if (!enemy) continue;
        const std::string name = "spawn_point_enemy_" + std::to_string(i + 1);
        if (engine::GameObject* point = engine::Find(name))
            enemy->transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
        else
            engine::Log::Warn("UI: no ", name, " in the scene");
    }
}

std::string UI::LevelCaption(bool bonusScene, int level) {
    return bonusScene ? "BONUS LEVEL" : "LEVEL " + std::to_string(level);
}

void UI::RefreshMoney() {
    LoaderData* store = LoaderData::Instance.get();
    if (engine::Text* money = _moneyText.get()) money->SetText(std::to_string(store ? store->Money() : 0));
}

// ---------------------------------------------------------------- launch

void UI::ShowArrow() {
    SetActive(_shopButton, false);
    SetActive(_weaponsButton, false);
    SetActive(_settingsButton, false);
    SetTutorialHand(false);
}

void UI::PushEnemies() {
    General* hub = General::Instance.get();
    if (!hub) return;
    for (auto& enemy : hub->Enemies)
        if (Enemy* e = enemy.get()) e->Push();
}

void UI::Push() {
    _pushed = true;
    // 1. The flight's panel.
    SetActive(_pushPanel, false);
    SetActive(_gamePanel, true);
    // 2. The character flies.
    Player* player = ThePlayer();
    if (player) player->Push();
    // 3. A pulse and the punch.
    General* hub = General::Instance.get();
    if (hub) hub->PlayVibration();
    if (AudioManager* audio = Audio()) audio->Play(AudioManager::SoundTypes::StartPunch);
    // 4. The camera follows the flight; steering on.
    if (hub)
        if (CameraFollow* rig = hub->Camera.get()) rig->FollowPlayer();
    if (player) player->SetJoystickEnable(true);
    // 5. The tutorial's freeze comes two seconds into the flight.
    if (game::Tutorial* tutorial = _tutorial.get()) {
        tutorial->Push();
        tutorial->ShowMotion();
    }
    // 6-7.
    HeroPushed.Raise();
    ScreenSpaceOverlay();
    // 8. Game music and the level's start event.
    if (AudioManager* audio = Audio()) audio->PlayGameBackGroundMusic();
    EventsSender::LevelStart();
}

void UI::ScreenSpaceOverlay() {
    if (engine::Canvas* canvas = Canvas()) canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    if (engine::Camera* cam = CanvasCamera()) cam->gameObject().SetActive(false);
}

void UI::ScreenSpaceCamera() {
    engine::Camera* cam = CanvasCamera();
    if (cam) cam->gameObject().SetActive(true);
    if (engine::Canvas* canvas = Canvas()) {
        canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
    }
}

// ---------------------------------------------------------------- panels

void UI::SetTutorialHand(bool on) {
    if (game::Tutorial* tutorial = _tutorial.get()) tutorial->HandSetActive(on);
}

void UI::OpenShop() {
    engine::PreferenceStore::SetInt(PreferenceKeys::kReminder, 0);
    if (game::Shop* shop = _shopPanel.get()) shop->Open();
    SetActive(_pushPanel, false);
    engine::Services::Advertising().HideBanner();
    SetTutorialHand(false);
}

void UI::CloseShop() {
    if (game::Shop* shop = _shopPanel.get()) shop->gameObject().SetActive(false);
    SetActive(_pushPanel, true);
    RefreshMoney();
    engine::Services::Advertising().ShowBanner(engine::BannerPosition::BottomCenter);
    SetTutorialHand(true);
}

void UI::OpenWeapons() {
    if (game::WeaponsPanel* weapons = _weaponspPanel.get()) weapons->Open();
    SetActive(_pushPanel, false);
    SetTutorialHand(false);
}

void UI::CloseWeapons() {
    if (game::WeaponsPanel* weapons = _weaponspPanel.get()) weapons->gameObject().SetActive(false);
    SetActive(_pushPanel, true);
    RefreshMoney();
    SetTutorialHand(true);
}

void UI::OpenGDPR() {
    SetActive(_settings, true);
    SetActive(_pushPanel, false);
}

void UI::CloseGDPR() {
    SetActive(_settings, false);
    SetActive(_pushPanel, true);
}

void UI::OpenRevivalScreen() {
    ++_revivalOpenings;
    // Breaks go on while the body tumbles: once the level is over (game over shown, the finish
    // panel open, the scene on its way out) they offer no second revival.
    const bool over = (_gameoverPanel && _gameoverPanel->activeInHierarchy()) ||
                      (_finishPanel && _finishPanel->gameObject().activeInHierarchy()) || _levelEnded;
    if (over) return;
    // A bonus level cannot be lost, so it offers no revival that could run out into a game over.
    if (BonusLevel::Instance) return;
    // Once the cannon has the character the level is won: breaks on the landing are part of the
    // finish, and a finished player does not die.
    if (_cannonOpened) return;
    SetActive(_pushPanel, false);
    if (RevivalScreen* screen = _revivalScreen.get()) {
        screen->gameObject().SetActive(true);
        screen->ActivateTimer();
    }
    engine::Services::Advertising().HideBanner();
}

void UI::CloseRevivalScreen(bool isSuccess) {
    if (RevivalScreen* screen = _revivalScreen.get()) screen->gameObject().SetActive(false);
    if (isSuccess) {
        // A revival that arrives after the countdown ran out takes the game-over panel away again.
        SetActive(_gameoverPanel, false);
        SetActive(_gamePanel, true);
        SetActive(_pushPanel, false);
    } else {
        GameOver();
    }
    engine::Services::Advertising().ShowBanner(engine::BannerPosition::BottomCenter);
}

void UI::GameOver() {
    SetActive(_gamePanel, false);
    SetActive(_gameoverPanel, true);
}

void UI::OpenCannonPanel() {
    // A level that did not hand its cannon panel over still has one somewhere under the canvas.
    if (!_cannonPanel) _cannonPanel = engine::FindObjectOfType<game::CannonPanel>(true);
    _cannonOpened = true;
    if (CannonPanel* panel = _cannonPanel.get()) panel->Open();
    SetActive(_gamePanel, false);
    ScreenSpaceCamera();
}

void UI::CloseCannonPanel() {
    if (!_cannonPanel) _cannonPanel = engine::FindObjectOfType<game::CannonPanel>(true);
    if (CannonPanel* panel = _cannonPanel.get()) panel->Close();
}

void UI::CloseGamePanel() { SetActive(_gamePanel, false); }

void UI::HideGamePanel() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Hide");
}

void UI::ShowGamePanel() {
    ++_gamePanelShowings;
    if (engine::Animator* a = animator.get()) a->SetTrigger("Show");
}

std::string UI::SpeedText(float speed) {
    // Two decimals, halves to the even neighbour, in the shortest form ("12.5", not "12.50").
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(static_cast<double>(speed) * 100.0) / 100.0;
    std::fesetround(mode);
    if (rounded == 0) rounded = 0;  // no "-0"
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(rounded);
}

void UI::SetSpeedometer(float speed, float breakValue) {
    _speed = speed;
    _fraction = breakValue;
    if (engine::Text* text = _speedometer.get()) {
        text->SetText(SpeedText(speed));
        text->color = _speedometerGradient.Evaluate(breakValue);
    }
}

void UI::OpenFinishPanel() {
    ++_finishOpenings;
    // Ends a running break slow motion.
    if (General* hub = General::Instance.get()) hub->StopAllRoutines();
    engine::Time::SetTimeScale(1);
    SetActive(_gamePanel, false);
    if (game::FinishPanel* panel = _finishPanel.get()) panel->Open();
}

// ---------------------------------------------------------------- the end of the level

void UI::RestartLevel() {
    // One ending per scene: a second press before the scene switches would report and take back twice.
    if (_levelEnded) return;
    _levelEnded = true;
    if (LoaderData* store = LoaderData::Instance.get()) store->ResetBonusSkins();
    EventsSender::LevelFinish(false);
    if (AudioManager* audio = Audio()) audio->PlayMenuBackGroundMusic();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

void UI::NextLevel(bool isBonusLevel) {
    if (_levelEnded) return;
    _levelEnded = true;
    EventsSender::LevelFinish(true);
    LoaderData* store = LoaderData::Instance.get();
    if (!store) {
        engine::Log::Warn("UI: no progression store; the level is not advanced");
        return;
    }
    if (isBonusLevel) {
        // The bonus level sits between this level and the next: the counter stays.
        store->Save();
        engine::SceneManager::LoadScene(kBonusScene);
        return;
    }
    store->SetLevel(store->Level() + 1);
    // Past the last scene a random one of 1..39 follows (never 40 again).
    if (store->Level() > General::LEVELS) store->SetSelectedLevel(engine::Random::Range(1, General::LEVELS));
    store->ConfirmBonusSkins();
    store->Save();
    General::LoadLevel();
}

void UI::Fields(engine::FieldVisitor& f) {
    f("_joystick", _joystick);
    f("_uiBody", UIBody);
    f("_gamePanel", _gamePanel);
    f("_gameoverPanel", _gameoverPanel);
    f("_finishPanel", _finishPanel);
    f("_shopPanel", _shopPanel);
    f("_weaponspPanel", _weaponspPanel);
    f("_cannonPanel", _cannonPanel);
    f("_pushPanel", _pushPanel);
    f("_settings", _settings);
    f("_speedometer", _speedometer);
    f("animator", animator);
    f("_shopButton", _shopButton);
    f("_weaponsButton", _weaponsButton);
    f("_settingsButton", _settingsButton);
    f("_revivalScreen", _revivalScreen);
    f("_moneyText", _moneyText);
    f("_levelText", _levelText);
    f("_tutorial", _tutorial);
}

}  // namespace game
