// The level UI controller: what a level start sets up, the panel switches, and how the level's end
// moves the level sequence in the progression store.
#include "LevelUIFixture.h"

#include <set>

#include "platform/audio/AudioListener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/FinishPanel.h"
#include "rewards/RewardedAdButton.h"
#include "rewards/SkinOfPartShowerPanel.h"
#include "services/UIRateUs.h"
#include "shop/PartOnShop.h"
#include "shop/Shop.h"
#include "flow/RevivalScreen.h"

namespace leveltest {
namespace {

using UITest = LevelUIFixture;

// ---------------------------------------------------------------- level start

TEST_F(UITest, AnInterstitialIsAskedForOnlyOnceSeventeenSecondsOfGameTimeHavePassed) {
    // The cases lie on both sides of the 17 second limit, two of them only half a second from it.
    struct Case {
        float secondsInStartScene;
        bool asked;
    };
    for (const Case c : {Case{1, false}, Case{16.5f, false}, Case{17.5f, true}}) {
        SCOPED_TRACE(c.secondsInStartScene);
        // Rebuilding the fixture by hand starts the game clock from zero for each case. The
        // pairing with the framework's own SetUp and TearDown stays balanced, because the last
        // SetUp here is matched by the final TearDown.
        TearDown();
        SetUp();
        ads->SetDeferred(true);
        // 16.5 s becomes 990 frames of 1/60 s.
        Frames(static_cast<int>(c.secondsInStartScene * 60));
        // Counts are taken before the level opens, so the differences hold just what the level
        // start adds.
        const int interstitials = ads->Count("ShowInterstitial"), banners = ads->Count("ShowBanner");
        Open(1);
        EXPECT_EQ(ads->Count("ShowInterstitial") - interstitials, c.asked ? 1 : 0);
        EXPECT_EQ(ads->Count("ShowBanner") - banners, 1);
        if (c.asked) {
            // Being the last call also means that the interstitial is asked for after the banner.
            EXPECT_EQ(ads->calls().back(), (engine::ScriptedAdvertising::Call{"ShowInterstitial", "interstitial"}));
        }
    }
}

TEST_F(UITest, EveryLevelStartAfterTheFirstSecondsAsksAgainAndAnUnavailableOneChangesNothing) {
    // 1080 frames are 18 s, past the limit.
    Frames(18 * 60);
    ads->SetInterstitialOutcome(engine::ScriptedAdvertising::Outcome::Unavailable);
    Open(1);
    EXPECT_EQ(ads->Count("ShowInterstitial"), 1);
    EXPECT_TRUE(Logged("No interstitial available"));
    // No further wait comes between the two openings: the 17 s are a threshold on game time, not a
    // pause between advertisements.
    Open(1);
    EXPECT_EQ(ads->Count("ShowInterstitial"), 2);
}

TEST_F(UITest, TheLevelStartPlacesTheCharactersCountsTheStartAndHoldsTheSteering) {
    options.enemies = 3;
    Open(7);
    EXPECT_NEAR(glm::distance(player->transform().position(), kSpawn), 0, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::Transform& point = engine::Find("spawn_point_enemy_" + std::to_string(i + 1))->transform();
        // Enemies are indexed from 0 but the spawn points are named from 1, so enemy 0 belongs at
        // spawn_point_enemy_1.
        EXPECT_NEAR(glm::distance(enemies[static_cast<std::size_t>(i)]->transform().position(), point.position()), 0, 1e-4f);
        EXPECT_LT(engine::math::Angle(enemies[static_cast<std::size_t>(i)]->transform().rotation(), point.rotation()), 0.01f);
    }
    EXPECT_EQ(store->StartCount(), 1);
    // Steering stays off until the launch hands the character over.
    EXPECT_FALSE(player->JoystickEnable());
    // The canvas starts in camera mode, close in front of the canvas camera.
    EXPECT_EQ(panels.ui->Canvas()->renderMode, engine::Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(panels.ui->Canvas()->worldCamera.get(), canvasCam);
    EXPECT_FLOAT_EQ(panels.ui->Canvas()->planeDistance, 1.5f);
    EXPECT_TRUE(canvasCam->gameObject().activeSelf());
    // Launch panel shown, the rest hidden.
    EXPECT_TRUE(panels.pushPanelObject->activeSelf());
    for (engine::GameObject* hidden : {panels.gamePanel, panels.gameOverPanel, panels.settingsPanel, panels.shopPanel,
                                       panels.weaponsPanel, &panels.revivalScreen->gameObject()})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
}

TEST_F(UITest, AMissingSpawnPointLeavesTheEnemyWhereItIsAndSaysSo) {
    options.enemies = 2;
    // Loading without running a frame leaves a gap in which the objects exist but the level start
    // has not placed anyone. The rename has to happen in that gap.
    e->LoadSceneNow(3);
    engine::Find("spawn_point_enemy_2")->SetName("somewhere else");  // before the level's first frame
    const engine::Vector3 before = enemies[1]->transform().position();
    e->Frame(1.0f / 60);
    EXPECT_TRUE(Logged("no spawn_point_enemy_2"));
    EXPECT_EQ(enemies[1]->transform().position(), before);
}

TEST_F(UITest, LabelsShowTheMoneyAndTheLevelOrTheBonusLevel) {
    struct Case {
        int buildIndex, level;
        const char* caption;
        const char* board;
    };
    // The second case tells level from scene: past level 40 an old scene is replayed, so scene 3
    // must be labelled 43. In the bonus scene the stored level 7 must not appear at all.
    for (const Case c : {Case{7, 7, "LEVEL 7", "7"}, Case{3, 43, "LEVEL 43", "43"},
                         Case{kBonusIndex, 7, "BONUS LEVEL", "BONUS"}}) {
        SCOPED_TRACE(c.caption);
        // Stored before the level opens, because the labels are filled from the store at the
        // start.
        StoreLevel(c.level, 3, 250);
        Open(c.buildIndex);
        EXPECT_EQ(panels.ui->_levelText->text, c.caption);
        EXPECT_EQ(panels.ui->_moneyText->text, "250");
        EXPECT_EQ(tablo->Text(), c.board);
    }
}

// ---------------------------------------------------------------- panels

TEST_F(UITest, TheShopHidesTheBannerAndClearsTheBadgeTheWeaponsPanelLeavesTheBannerAlone) {
    engine::PreferenceStore::SetInt("reminder", 1);
    Open(1);
    EXPECT_TRUE(panels.pushPanel->_reminder->activeSelf());
    Press(panels.shopButton);
    EXPECT_TRUE(panels.shopPanel->activeSelf());
    EXPECT_FALSE(panels.pushPanelObject->activeSelf());
    EXPECT_FALSE(ads->bannerVisible());
    EXPECT_EQ(engine::PreferenceStore::GetInt("reminder"), 0);
    Press(panels.shopBackButton);
    EXPECT_FALSE(panels.shopPanel->activeSelf());
    EXPECT_TRUE(panels.pushPanelObject->activeSelf());
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_FALSE(panels.pushPanel->_reminder->activeSelf());

    // Counting both calls also catches a hide followed at once by a show, which the banner's final
    // state would not reveal.
    const int bannerCalls = ads->Count("ShowBanner") + ads->Count("HideBanner");
    Press(panels.weaponsButton);
    EXPECT_TRUE(panels.weaponsPanel->activeSelf());
    EXPECT_FALSE(panels.pushPanelObject->activeSelf());
    Press(panels.weaponsBackButton);
    EXPECT_FALSE(panels.weaponsPanel->activeSelf());
    EXPECT_TRUE(panels.pushPanelObject->activeSelf());
    EXPECT_EQ(ads->Count("ShowBanner") + ads->Count("HideBanner"), bannerCalls);

    Press(panels.settingsButton);
    EXPECT_TRUE(panels.settingsPanel->activeSelf());
    EXPECT_FALSE(panels.pushPanelObject->activeSelf());
    Press(panels.settingsCloseButton);
    EXPECT_FALSE(panels.settingsPanel->activeSelf());
    EXPECT_TRUE(panels.pushPanelObject->activeSelf());
}

TEST_F(UITest, TheStoredSoundAndVibrationChoicesApplyOnTheFirstFrameAndTheSettingsPanelStartsClosed) {
    engine::PreferenceStore::SetInt("volume_off", 1);
    engine::PreferenceStore::SetInt("vibration_off", 1);
    e->LoadSceneNow(1);
    // Checked before any frame has run, so a panel that is closed only during the first frame
    // would fail here.
    EXPECT_FALSE(panels.settingsPanel->activeSelf());  // never seen open between frames
    e->Frame(1.0f / 60);
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_TRUE(hub->IsVibrationOff());
    EXPECT_FALSE(panels.settingsPanel->activeSelf());
    EXPECT_TRUE(panels.pushPanelObject->activeSelf());
    // One press in the settings brings the sound back.
    Press(panels.settingsButton);
    // The lookup is tested for null first, so a renamed switch does not lead to a null dereference
    // in this line.
    Press(panels.settingsPanel->transform().Find("SOUND/Switch") ? &panels.settingsPanel->transform().Find("SOUND/Switch")->gameObject() : nullptr);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_EQ(engine::PreferenceStore::GetInt("volume_off"), 0);
    // The two choices are independent: bringing the sound back must not touch the vibration.
    EXPECT_TRUE(hub->IsVibrationOff());
    // The volume is reached through static calls and could carry over into later tests, so it is
    // restored even when an expectation above has failed.
    engine::AudioListener::SetVolume(1);
}

TEST_F(UITest, TheSpeedometerShowsTwoDecimalsRoundedHalfToEvenWithoutTrailingZeros) {
    struct Case {
        float speed;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary and therefore true ties: the first goes down to the even
    // 0.12, the second up to the even 0.38. The last case rounds to a negative zero, which must
    // show without its sign.
    for (const Case c : {Case{0, "0"}, Case{10, "10"}, Case{12.5f, "12.5"}, Case{3.14159f, "3.14"},
                         Case{0.125f, "0.12"}, Case{0.375f, "0.38"}, Case{71.999f, "72"}, Case{-0.001f, "0"}})
        EXPECT_EQ(game::UI::SpeedText(c.speed), c.text) << c.speed;
}

TEST_F(UITest, TheSpeedometerColourFollowsTheGradientOfTheFallSpeedFraction) {
    Open(1);
    // The first argument is the number shown and the second, from 0 to 1, picks the colour. They
    // are separate, so the colour does not follow from the text.
    panels.ui->SetSpeedometer(30, 0);
    EXPECT_EQ(panels.ui->_speedometer->text, "30");
    EXPECT_EQ(panels.ui->_speedometer->color, panels.ui->_speedometerGradient.Evaluate(0));
    panels.ui->SetSpeedometer(72, 1);
    EXPECT_EQ(panels.ui->_speedometer->color, panels.ui->_speedometerGradient.Evaluate(1));
    // If both ends of the gradient had the same colour, the two comparisons above would prove
    // nothing.
    EXPECT_NE(panels.ui->_speedometerGradient.Evaluate(0), panels.ui->_speedometerGradient.Evaluate(1));
}

TEST_F(UITest, TheGamePanelSlidesAwayOnHideAndBackOnShow) {
    Open(1);
    panels.gamePanel->SetActive(true);
    engine::Transform& displays = panels.ui->animator->transform();
    Frames(2);
    EXPECT_NEAR(displays.localPosition().y, 0, 1e-3f);
    panels.ui->HideGamePanel();
    // Half a second for the slide to finish before the position is read.
    Frames(30);
    EXPECT_GT(displays.localPosition().y, 500);
    panels.ui->ShowGamePanel();
    Frames(30);
    EXPECT_NEAR(displays.localPosition().y, 0, 1e-3f);
}

TEST_F(UITest, OpeningTheFinishPanelEndsTheSlowMotionAtNormalSpeed) {
    Open(1);
    hub->PlaySlowMotion();
    Frames(10);
    // Makes sure the slow motion is really running, otherwise the return to normal speed would be
    // no evidence.
    ASSERT_LT(engine::Time::timeScale(), 1);
    panels.gamePanel->SetActive(true);
    panels.ui->OpenFinishPanel();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(panels.gamePanel->activeSelf());
    EXPECT_TRUE(panels.rewards.finishPanel->gameObject().activeSelf());
    // Two more seconds would show a slow-motion routine that was still alive and kept writing the
    // time scale.
    Frames(120);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// ---------------------------------------------------------------- the level sequence

TEST_F(UITest, WinningAdvancesTheLevelSavesItAndLoadsTheNextLevelScene) {
    struct Case {
        int level;
        int scene;
    };
    // Level 1 is the plain case, 39 leads to the last scene with a level of its own, and 40 is the
    // first win that draws a scene.
    for (const Case c : {Case{1, 1}, Case{39, 39}, Case{40, 40}}) {
        SCOPED_TRACE(c.level);
        StoreLevel(c.level);
        Open(c.scene);
        // Kept as text before the win, since the next scene counts a start of its own.
        const std::string starts = std::to_string(store->StartCount());
        const int flushes = analytics->flushes();
        panels.ui->NextLevel(false);
        const auto* finish = LastEvent("level_finish");
        ASSERT_NE(finish, nullptr);
        EXPECT_EQ(Param(*finish, "level_number"), std::to_string(c.scene));
        // Integer division: level 39 gives 39 / 40 + 1 = 1, and level 40 already gives 2.
        EXPECT_EQ(Param(*finish, "level_loop"), std::to_string(c.level / 40 + 1));
        EXPECT_EQ(Param(*finish, "level_count"), starts);
        EXPECT_EQ(Param(*finish, "result"), "win");
        EXPECT_EQ(std::prev(finish->params.end())->first, "result");
        EXPECT_EQ(analytics->flushes(), flushes + 1);
        e->Frame(1.0f / 60);  // the scene switches at the end of the frame
        EXPECT_EQ(store->Level(), c.level + 1);  // the new scene's store read the save
        // Level 40 still has its own scene. From 41 on the scene is the one drawn and stored,
        // which the expectation has to read from the store.
        const int expected = c.level + 1 > 40 ? store->SelectedLevel() : c.level + 1;
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, expected);
        if (c.level == 40) {
            EXPECT_GE(store->SelectedLevel(), 1);
            EXPECT_LE(store->SelectedLevel(), 39);
        }
    }
}

TEST_F(UITest, PastLevelFortyEveryWinDrawsASceneOfOneToThirtyNineAndARestartReplaysIt) {
    std::set<int> drawn;
    // The second argument is the stored scene choice, and it has to match the scene opened next.
    StoreLevel(41, 12);
    Open(12);
    for (int i = 0; i < 60; ++i) {
        const int before = store->Level();
        panels.ui->NextLevel(false);
        e->Frame(1.0f / 60);
        ASSERT_EQ(store->Level(), before + 1);
        const int scene = engine::SceneManager::GetActiveScene().buildIndex;
        ASSERT_EQ(scene, store->SelectedLevel());
        ASSERT_GE(scene, 1);
        ASSERT_LE(scene, 39);
        drawn.insert(scene);
    }
    // The draws are random, so only a loose lower bound is possible. Sixty even draws from 39
    // scenes would give about 31 different ones.
    EXPECT_GT(drawn.size(), 10u);
    const int scene = engine::SceneManager::GetActiveScene().buildIndex;
    const int level = store->Level();
    // A restart must reuse the stored choice: a fresh draw would change the scene, and counting it
    // as a win would change the level.
    panels.ui->RestartLevel();
    e->Frame(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, scene);
    EXPECT_EQ(store->Level(), level);
    EXPECT_EQ(store->SelectedLevel(), scene);
}

TEST_F(UITest, TakingTheBonusLevelKeepsTheLevelAndWinningItGoesOnToTheNextLevel) {
    StoreLevel(6);
    Open(6);
    // With true the win leads into the bonus scene and the level number waits, so 6 is still
    // stored there.
    panels.ui->NextLevel(true);
    e->Frame(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Bonus 1");
    EXPECT_EQ(store->Level(), 6);
    EXPECT_EQ(Param(*LastEvent("level_finish"), "result"), "win");
    // Pieces picked up in the bonus level are kept with its win.
    store->OpenBonusSkin(3, 7);
    // Won from the bonus scene, this makes the step from 6 to 7 that was held back before.
    panels.ui->NextLevel(false);
    e->Frame(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 7);
    EXPECT_EQ(store->Level(), 7);
    EXPECT_TRUE(store->IsSkinOpen(3, 7));
    // The piece is not only opened but also worn: skin 3 is selected for part 7.
    EXPECT_EQ(store->SelectedSkin().selectedParts[7], 3);
}

TEST_F(UITest, LosingReportsTheLossTakesThePickUpsBackAndReloadsTheSameScene) {
    StoreLevel(6);
    Open(kBonusIndex);
    store->OpenBonusSkin(3, 7);
    // The piece counts as open at once, so its absence after the reload is a real loss and not a
    // pick-up that never worked.
    ASSERT_TRUE(store->IsSkinOpen(3, 7));
    const int flushes = analytics->flushes();
    panels.ui->RestartLevel();
    panels.ui->RestartLevel();  // a second press before the scene switches changes nothing
    EXPECT_EQ(EventCount("level_finish"), 1);
    const auto* finish = LastEvent("level_finish");
    EXPECT_EQ(Param(*finish, "result"), "lose");
    EXPECT_EQ(Param(*finish, "level_number"), std::to_string(kBonusIndex));
    EXPECT_EQ(analytics->flushes(), flushes + 1);
    e->Frame(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Bonus 1");
    EXPECT_EQ(store->Level(), 6);
    // The reloaded scene reads the store afresh, and the piece gained without a win is no longer
    // in it.
    EXPECT_FALSE(store->IsSkinOpen(3, 7));
}

TEST_F(UITest, TheGameOverRestartControlRestartsTheLevel) {
    Open(2);
    panels.ui->GameOver();
    EXPECT_FALSE(panels.gamePanel->activeSelf());
    Press(panels.restartButton);
    EXPECT_EQ(Param(*LastEvent("level_finish"), "result"), "lose");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(UITest, ThePanelsThatFirstShowInPlayAreAwakeFromTheLoadAndStayHidden) {
    Open(1);
    const content::RewardPanels& r = panels.rewards;
    // A missing object or button counts as 0 listeners, so it fails the comparison with 1 instead
    // of crashing the test.
    auto clicks = [](engine::GameObject* o) {
        auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b ? b->onClick.listenerCount() : 0u;
    };
    // Hidden as before, yet their buttons answer already: they woke with the level.
    EXPECT_FALSE(r.finishPanel->gameObject().activeInHierarchy());
    EXPECT_FALSE(r.showcase->gameObject().activeInHierarchy());
    EXPECT_FALSE(r.rateUsPrompt->gameObject().activeInHierarchy());
    EXPECT_FALSE(panels.shopPanel->activeSelf());
    EXPECT_FALSE(panels.revivalScreen->gameObject().activeInHierarchy());
    // One listener on a button that was never visible shows that the binding was done while the
    // level loaded. Zero would mean a dead button on first showing, two a press handled twice.
    EXPECT_EQ(clicks(r.nextButton), 1u);
    EXPECT_EQ(clicks(&r.doubleButton->gameObject()), 1u);
    EXPECT_EQ(clicks(&r.bonusButton->gameObject()), 1u);
    EXPECT_EQ(clicks(r.skipButton), 1u);
    EXPECT_EQ(clicks(r.rateUsPrompt->YesButton.get()), 1u);
    EXPECT_EQ(clicks(panels.reviveButton), 1u);
    for (auto& part : panels.shop->_parts) EXPECT_EQ(clicks(&part->gameObject()), 1u);
    // A first showing binds nothing twice.
    Press(panels.shopButton);
    // If the binding were tied to the panel being shown, the count would now be 2.
    for (auto& part : panels.shop->_parts) EXPECT_EQ(clicks(&part->gameObject()), 1u);
}

}  // namespace
}  // namespace leveltest
