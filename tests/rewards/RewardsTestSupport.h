/*
 * Constructing a Level loads its scene at once, and the scene's builder fills in the pointers that
 * tests use. The finish panel comes either from the content builders or from a plain rig wired
 * here, and both end up in the same FinishRig, so a test reads either one alike. Time stands still
 * between calls: a test sets the reward, opens a panel, then moves on with Frames, Seconds or
 * RunUntil. The outside services and the random seed are shared by the whole process, so only one
 * Level should live at a time.
 */
#pragma once
// A level-like fixture for the reward screens: a fresh engine on a fresh data directory with the
// progression store, the level hub, the UI controller and its break counter, the sound list, a
// catalogue of plain part templates, scripted outside services, and a finish panel wired as the
// level scene wires it (rate-us controller among its parents, showcase, lottery, rewarded buttons).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio_fx/AudioManager.h"
#include "content/panels/RewardPanels.h"
#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/services/ScriptedAdvertising.h"
#include "platform/services/ScriptedAnalytics.h"
#include "platform/services/ScriptedHaptics.h"
#include "platform/services/ScriptedStoreReview.h"
#include "platform/services/Services.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "rewards/EulerRotater.h"
#include "rewards/FinishPanel.h"
#include "rewards/LotteryBar.h"
#include "rewards/RewardedAdButton.h"
#include "rewards/SkinOfPartShowerPanel.h"
#include "save/BodyPartIndex.h"
#include "save/LoaderData.h"
#include "save/SaveLoad.h"
#include "services/RateUsController.h"
#include "services/UIRateUs.h"
#include "shop/Shop.h"
#include "shop/SkinCatalogue.h"
#include "support/GameDataDir.h"
#include "support/LogCapture.h"

namespace rewardstest {

using DataDir = support::GameDataDir;
using support::LogCapture;

// The finish panel and what hangs off it, as the level scene builds them.
struct FinishRig {
    // These pointers own nothing. They point at objects of the engine's scene and must not be used
    // once the engine is gone.
    game::RateUsController* rateUs = nullptr;
    game::UIRateUs* prompt = nullptr;
    game::FinishPanel* panel = nullptr;
    game::LotteryBar* lottery = nullptr;
    game::RewardedAdButton* doubling = nullptr;
    game::RewardedAdButton* bonus = nullptr;
    // This button sits on the showcase, yet the finish panel holds a reference to it as well.
    game::RewardedAdButton* openSkin = nullptr;
    game::SkinOfPartShowerPanel* showcase = nullptr;
    engine::GameObject* bonusBG = nullptr;
    engine::GameObject* nextButton = nullptr;
    engine::GameObject* partShowBackground = nullptr;
    engine::GameObject* skipButton = nullptr;
    // In the plain rig this is a template to copy coins from, not an object standing in the scene.
    engine::GameObject* coin = nullptr;
    engine::Transform* partShowPoint = nullptr;
};

struct Level {
    // The destructor resets the engine in its body, before members are destroyed, so the data
    // directory and the log capture are still there during the engine's teardown.
    DataDir data;
    LogCapture log;
    // Held here as well as in Services, so a test can raise advertisement events and read the call
    // counts afterwards.
    std::shared_ptr<engine::ScriptedAdvertising> ads = std::make_shared<engine::ScriptedAdvertising>();
    std::shared_ptr<engine::ScriptedAnalytics> analytics = std::make_shared<engine::ScriptedAnalytics>();
    std::shared_ptr<engine::ScriptedStoreReview> review = std::make_shared<engine::ScriptedStoreReview>();
    std::shared_ptr<engine::ScriptedHaptics> haptics = std::make_shared<engine::ScriptedHaptics>();
    // Stays empty until the constructor body has set the services, because making the scene needs
    // both.
    std::unique_ptr<engine::Engine> engine;

    // Null until Build runs inside the constructor; a test always sees them filled in.
    game::LoaderData* store = nullptr;
    game::UI* ui = nullptr;
    game::UIBody* body = nullptr;
    game::General* hub = nullptr;
    game::AudioManager* audio = nullptr;
    game::Shop* catalogue = nullptr;
    engine::GameObject* camera = nullptr;
    FinishRig rig;
    // Filled in only with content panels. In the plain rig it keeps its defaults, so shared code
    // should go through the rig.
    content::RewardPanels panels;

    // A level scene named `sceneName` (a bonus scene when it contains "Bonus") at `level`; with
    // `contentPanels` the catalogue and the panels are the level scene's own prefabs.
    explicit Level(int level = 1, const std::string& sceneName = "Level 1", bool contentPanels = false)
        : contentPanels_(contentPanels) {
        // The services come before the engine, so components find the scripted ones as soon as the
        // scene is built.
        engine::Services::SetAdvertising(ads);
        engine::Services::SetAnalytics(analytics);
        engine::Services::SetStoreReview(review);
        engine::Services::SetHaptics(haptics);
        // A fixed seed makes the random choices of parts repeat from run to run; a test that needs
        // other draws seeds again.
        engine::Random::Seed(7);
        engine = std::make_unique<engine::Engine>();
        // Start is an empty scene at index 0, so the level is loaded as index 1. The builder keeps
        // a pointer to this fixture, and loading the scene again would run Build again and replace
        // the pointers.
        engine->SetBuildList({{"Start", [] {}}, {sceneName, [this, level] { Build(level); }}});
        engine->LoadSceneNow(1);
    }
    ~Level() {
        // The engine goes first, so components being destroyed still find the services they may
        // call; only then are the services cleared.
        engine.reset();
        engine::Services::SetAdvertising(nullptr);
        engine::Services::SetAnalytics(nullptr);
        engine::Services::SetStoreReview(nullptr);
        engine::Services::SetHaptics(nullptr);
    }

    // Creates the scene in order of need: the store with its level, then the camera, the UI with
    // its break counter, the sounds and the hub, and the reward screens last, since they build on
    // the others.
    void Build(int level) {
        store = &engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
        // Set before the other objects exist, so whatever reads the level while being created sees
        // the one under test.
        store->SetLevel(level);
        camera = &engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<game::CameraFollow>();
        engine::GameObject& uiObject = engine::GameObject::Create("UI");
        ui = &uiObject.AddComponent<game::UI>();
        body = &engine::GameObject::Create("UIBody", &uiObject.transform()).AddComponent<game::UIBody>();
        ui->UIBody = body;
        audio = &engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
        hub = &engine::GameObject::Create("General").AddComponent<game::General>();
        if (contentPanels_) {
            catalogue = &content::BuildSkinCatalogue(&uiObject.transform());
            panels = content::BuildRewardPanels(uiObject.transform(), &camera->transform());
            rig.rateUs = panels.rateUs;
            rig.prompt = panels.rateUsPrompt;
            rig.panel = panels.finishPanel;
            rig.lottery = panels.lotteryBar;
            rig.doubling = panels.doubleButton;
            rig.bonus = panels.bonusButton;
            rig.openSkin = panels.openSkinPartButton;
            rig.showcase = panels.showcase;
            // The content builder does not return this object by itself, so it is taken from the
            // reference the panel holds. The same goes for the part background, the coin and the
            // part's anchor.
            rig.bonusBG = rig.panel->_bonusBG.get();
            rig.nextButton = panels.nextButton;
            rig.partShowBackground = rig.panel->_partShowBackground.get();
            rig.skipButton = panels.skipButton;
            rig.coin = rig.panel->_coin.get();
            rig.partShowPoint = rig.panel->_partShowPoint.get();
            // Leaving here keeps the plain shop and rig below from being built beside the content
            // ones.
            return;
        }
        engine::GameObject& shop = engine::GameObject::Create("Shop");
        catalogue = &shop.AddComponent<game::Shop>();
        // Makes one template for each skin and piece. They can spin but have no mesh, which is
        // enough for tests that do not look at the model itself.
        catalogue->_prices = game::MakeSkinCatalogue([](int s, int p) {
            engine::GameObject& t = engine::Engine::Current().CreateTemplate(
                "part " + std::to_string(s) + " " + std::to_string(p));
            t.AddComponent<game::EulerRotater>();
            return &t;
        });
        // The shop is switched off like the content catalogue; its prices and templates can still
        // be read.
        shop.SetActive(false);
        BuildFinishRig(uiObject.transform());
    }

    // Wires by hand what the content builder would deliver. The rate-us controller sits on the
    // parent of both the finish panel and the showcase, so it can be found by looking upwards from
    // either.
    void BuildFinishRig(engine::Transform& canvas) {
        using engine::GameObject;
        GameObject& rewards = GameObject::Create("Rewards", &canvas);
        rig.rateUs = &rewards.AddComponent<game::RateUsController>();
        GameObject& prompt = GameObject::Create("RateUs", &rewards.transform());
        prompt.SetActive(false);
        rig.prompt = &prompt.AddComponent<game::UIRateUs>();
        rig.prompt->YesButton = &GameObject::Create("Yes", &prompt.transform());
        rig.prompt->NoButton = &GameObject::Create("No", &prompt.transform());
        rig.prompt->CloseButton = &GameObject::Create("Close", &prompt.transform());
        rig.rateUs->UIRateUs = rig.prompt;

        GameObject& panelObject = GameObject::Create("FinishPanel", &rewards.transform());
        // Off until a test opens it. The FinishPanel component is added near the end of this
        // method, once the objects it refers to exist.
        panelObject.SetActive(false);
        engine::Transform* p = &panelObject.transform();
        // Sets the active state right after creation, before a caller adds any component to the
        // object.
        auto child = [](const char* name, engine::Transform* parent, bool active) -> GameObject& {
            GameObject& o = GameObject::Create(name, parent);
            o.SetActive(active);
            return o;
        };
        rig.bonusBG = &child("BonusBG", p, false);
        GameObject& bonusButton = child("BonusButton", &rig.bonusBG->transform(), true);
        rig.bonus = &bonusButton.AddComponent<game::RewardedAdButton>();
        rig.bonus->_placement = "bonus_level";
        GameObject& lotteryObject = child("LotteryBar", p, true);
        rig.lottery = &lotteryObject.AddComponent<game::LotteryBar>();
        rig.lottery->_arrow = &child("Arrow", &lotteryObject.transform(), true).transform();
        // Up to 15 degrees from the middle pays five times, up to 30 three times and up to 45
        // twice.
        rig.lottery->_eulerMultipliers = {{15, 5}, {30, 3}, {45, 2}};
        GameObject& doubling = child("DoubleButton", p, false);
        rig.doubling = &doubling.AddComponent<game::RewardedAdButton>();
        rig.doubling->_placement = "double_reward";
        rig.nextButton = &child("NextButton", p, false);
        rig.nextButton->transform().SetPosition({0, -1, 0});
        GameObject& moneyIcon = child("MoneyIcon", p, true);
        moneyIcon.transform().SetPosition({1, 2, 0});
        rig.partShowBackground = &child("PartShowBackground", p, true);
        rig.partShowPoint = &child("PartShowPoint", p, true).transform();
        rig.partShowPoint->SetPosition({0, 1, 0});
        rig.coin = &engine::Engine::Current().CreateTemplate("Coin");

        GameObject& showcaseObject = child("SkinShowcase", &rewards.transform(), false);
        rig.showcase = &showcaseObject.AddComponent<game::SkinOfPartShowerPanel>();
        rig.skipButton = &child("Skip", &showcaseObject.transform(), true);
        rig.showcase->_skipButton = rig.skipButton;
        rig.showcase->_point = &child("Point", &showcaseObject.transform(), true).transform();
        // Differs from the finish panel's scale of 2, so a model sized with the wrong one can be
        // told apart.
        rig.showcase->_scale = 1;
        GameObject& openSkin = child("OpenSkinButton", &showcaseObject.transform(), true);
        rig.openSkin = &openSkin.AddComponent<game::RewardedAdButton>();
        rig.openSkin->_placement = "open_skin";

        rig.panel = &panelObject.AddComponent<game::FinishPanel>();
        rig.panel->_bonusBG = rig.bonusBG;
        rig.panel->_coin = rig.coin;
        rig.panel->_lotteryBar = rig.lottery;
        rig.panel->_skinOfPartShower = rig.showcase;
        rig.panel->_moneyIcon = &moneyIcon;
        rig.panel->_nextButton = rig.nextButton;
        rig.panel->_doubleRewardedButton = rig.doubling;
        rig.panel->_bonusRewardedButton = rig.bonus;
        rig.panel->_openSkinPartRewardedButton = rig.openSkin;
        rig.panel->_partShowBackground = rig.partShowBackground;
        rig.panel->_partShowPoint = rig.partShowPoint;
        rig.panel->_scale = 2;
        // Panel and showcase refer to each other, so this half of the link has to wait until the
        // panel is made.
        rig.showcase->_finishPanel = rig.panel;
    }

    void Frames(int n) { engine->RunFrames(n); }
    // Turns seconds into frames at 60 a second. The added half rounds to the nearest frame, as a
    // product just under 126 would otherwise be cut to 125.
    void Seconds(float s) { engine->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, float seconds) { return engine->RunUntil(done, seconds); }

    // The reward of the run becomes `coins` whatever the break counter reads (multipliers are 1).
    // Breaks the first `n` body parts, after the counter's first frame (which counts all parts whole).
    void Break(int n) {
        Frames(1);
        // Breaks parts 0 to n - 1, so a second call with the same count names the same parts
        // again.
        for (int i = 0; i < n; ++i) body->BreakPart(i);
    }
    // Breaks five parts and prices a broken part so the run pays `coins`.
    void SetReward(int coins) {
        const int n = 5;
        Break(n);
        // The extra half coin keeps float rounding from losing one when the sum is cut to whole
        // coins. For 30 the price is 30.5 / 5 = 6.1, and five broken parts give about 30.5, which
        // pays 30.
        hub->ArmorPrice = n > 0 ? (static_cast<float>(coins) + 0.5f) / static_cast<float>(n) : 0;
    }
    // Owns every piece of skin `skin` except those in `except`.
    void Own(int skin, std::vector<int> except = {}) {
        // A skin has fifteen pieces, numbered from 0; each goes through the store's own OpenSkin.
        for (int p = 0; p < 15; ++p)
            if (std::find(except.begin(), except.end(), p) == except.end()) store->OpenSkin(skin, p);
    }

private:
    // Set in the initializer list, before the constructor body loads the scene, because Build
    // reads it to choose between the two rigs.
    bool contentPanels_ = false;
};

}  // namespace rewardstest
