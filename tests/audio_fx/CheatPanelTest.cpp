// The developer panel: F1 opens it; Apply adds coins, jumps to a level of 1 to 40, writes the money
// look, opens everything when asked, saves and reloads the level.
#include <gtest/gtest.h>

#include "../flow/LevelUIFixture.h"
#include "audio_fx/CheatPanel.h"
#include "audio_fx/MeterUsingScript.h"
#include "save/PreferenceKeys.h"
#include "save/SaveLoad.h"

using namespace game;

// Runs the panel inside an opened level: keys are injected and frames run so that they take
// effect, while the Apply tests fill the panel's fields directly and call Apply. What Apply did is
// then read from the preference store, the loaded save and the scene active after the reload.
class CheatPanelTest : public leveltest::LevelUIFixture {};

TEST_F(CheatPanelTest, F1OpensAndClosesThePanelAndTheMeterBenchAnswersOnlyWhileItIsOpen) {
    Open(1);
    CheatPanel* cheats = panels.cheats;
    ASSERT_NE(cheats, nullptr);
    auto* bench = cheats->GetComponent<MeterUsingScript>();
    EXPECT_FALSE(cheats->IsOpen());
    engine::Input::InjectKeyPress(engine::KeyCode::D);
    Frames(2);
    EXPECT_EQ(bench->valueDisplayText, "");
    engine::Input::InjectKeyPress(engine::KeyCode::F1);
    Frames(2);
    EXPECT_TRUE(cheats->IsOpen());
    // The curved meter gets 20 frames before D is pressed, time to rise above the 0 it is compared
    // with.
    engine::Input::InjectKeyPress(engine::KeyCode::S);
    Frames(20);
    engine::Input::InjectKeyPress(engine::KeyCode::D);
    Frames(2);
    EXPECT_NE(bench->valueDisplayText.find("Curved Meter Value: "), std::string::npos);
    EXPECT_NE(bench->valueDisplayText.find("\nStraight Meter Value: "), std::string::npos);
    EXPECT_GT(bench->curvedMeter->value(), 0);
    engine::Input::InjectKeyPress(engine::KeyCode::F1);
    Frames(2);
    EXPECT_FALSE(cheats->IsOpen());
}

TEST_F(CheatPanelTest, ApplyTakesOnlyWholeNumbersAndLevelsOneToForty) {
    struct Case {
        const char* money;
        const char* level;
        int moneyAfter, levelAfter;
    };
    // The two fields are judged apart: -500 is taken and stops the money at 0, while the -2 beside
    // it leaves level 3. Spaces around 25 are allowed, 12.5 adds nothing, and 99999999999 ends at
    // the largest int instead of wrapping.
    for (const Case& c : {Case{"abc", "x1", 100, 3}, Case{"50", "7", 150, 7}, Case{" 25 ", "40", 125, 40},
                          Case{"12.5", "41", 100, 3}, Case{"", "0", 100, 3}, Case{"-500", "-2", 0, 3},
                          Case{"99999999999", "1", 2147483647, 1}}) {
        SCOPED_TRACE(std::string(c.money) + " / " + c.level);
        // Each row starts again from level 3 with 100 coins, since the Apply before it saved its
        // own result.
        StoreLevel(3, 3, 100);
        Open(3);
        CheatPanel* cheats = panels.cheats;
        cheats->_addMoney = c.money;
        cheats->_loadLevel = c.level;
        cheats->_moneyAppearence = 1;
        capture.lines.clear();
        cheats->Apply();
        EXPECT_TRUE(Logged("Applying..."));
        EXPECT_EQ(engine::PreferenceStore::GetInt(PreferenceKeys::kMoneyType), 1);
        ASSERT_TRUE(SaveLoad::Load());
        EXPECT_EQ(SaveLoad::SavedGame->money, c.moneyAfter);
        EXPECT_EQ(SaveLoad::SavedGame->level, c.levelAfter);
        Frames(1);  // the reload
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, c.levelAfter);
        // Back to 0, so that the next row finds 1 only if its own Apply wrote it.
        engine::PreferenceStore::SetInt(PreferenceKeys::kMoneyType, 0);
    }
}

TEST_F(CheatPanelTest, OpenAllOwnsEverySkinAndTool) {
    StoreLevel(2, 2, 0);
    Open(2);
    panels.cheats->_openAll = true;
    panels.cheats->Apply();
    ASSERT_TRUE(SaveLoad::Load());
    for (const auto& skin : SaveLoad::SavedGame->skins)
        for (bool owned : skin.parts) EXPECT_TRUE(owned);
    for (bool owned : SaveLoad::SavedGame->weapons) EXPECT_TRUE(owned);
}
