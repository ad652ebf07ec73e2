// The bonus level's one-time tutorial: the hint after the interstitial reward panel closes, the
// freeze and the arrow at the trigger, the tap after 3 s, and never again once done.
#include <gtest/gtest.h>

#include "../flow/LevelUIFixture.h"
#include "content/panels/BonusTutorialPanel.h"
#include "platform/physics/Collider.h"
#include "rewards/BonusLevelTutorial.h"
#include "rewards/InterstitialReward.h"

using namespace game;

// Sets up the bonus scene with a tutorial volume between the player's spawn and a piece below it.
// Build is called by each test rather than during set-up, so a test can store the "already shown"
// flag first. Enter and Tap then stand in for the falling player and the finger.
class BonusLevelTutorialTest : public leveltest::LevelUIFixture {
protected:
    void Build() {
        Open(kBonusIndex);
        item = &engine::GameObject::Create("Piece").transform();
        // The piece hangs 20 below the spawn and the volume 8 below it, so a falling player meets
        // the volume before the piece.
        item->SetPosition(kSpawn + engine::Vector3(0, -20, 0));
        parts = content::BuildBonusTutorial(panels.canvas->transform(), item, kSpawn + engine::Vector3(0, -8, 0),
                                            {20, 2, 20});
        tutorial = parts.tutorial;
        // One frame lets the new tutorial start before the tests act on it.
        Frames(1);
    }
    // The flying player reaches the volume.
    void Enter() {
        auto* collider = player->PartsManager()->Part(7)->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        // The callback is called directly, so the freeze does not depend on a simulated fall.
        tutorial->OnTriggerEnter(*collider);
    }
    void Tap() {
        engine::Input::InjectTap({270, 300});
        Frames(2);
    }
    engine::Transform* item = nullptr;
    content::BonusTutorialParts parts;
    BonusLevelTutorial* tutorial = nullptr;
};

TEST_F(BonusLevelTutorialTest, TheHintComesWithTheFreePartPanelsCloseAndMovesAtTheLaunch) {
    Build();
    EXPECT_FALSE(parts.text->activeSelf());
    // Closing the panel raises the event that the tutorial waits for; the hint does not appear on
    // its own.
    panels.interReward.reward->ClosePanel();
    EXPECT_TRUE(parts.text->activeSelf());
    const float before = engine::RectTransform::Of(*parts.text).screenCenter().y;
    UI::HeroPushed.Raise();
    EXPECT_NE(engine::RectTransform::Of(*parts.text).screenCenter().y, before);
    EXPECT_EQ(InterstitialReward::BonusPanelClosed.listenerCount(), 0u) << "once only";
}

TEST_F(BonusLevelTutorialTest, TheTriggerFreezesAndPointsAndOnlyAPressAfterThreeSecondsEndsIt) {
    Build();
    engine::Input::InjectPointerDown({100, 100});  // a finger already down at the entry
    // The press has to be an old one by the time the volume is entered; a finger that is merely
    // held must not end the tutorial.
    Frames(1);
    Enter();
    EXPECT_TRUE(tutorial->Active());
    EXPECT_TRUE(parts.arrowDisplay->activeSelf());
    EXPECT_TRUE(player->IsFrozen());
    engine::Input::InjectPointerUp({100, 100});
    // These 30 frames and the two of the tap are about half a second at 60 frames a second, well
    // inside the 3 s.
    Frames(30);
    Tap();  // within the first 3 s: nothing
    EXPECT_TRUE(tutorial->Active());
    // With the 32 frames before, this makes 212, past the 180 that 3 s take.
    Frames(3 * 60);
    EXPECT_TRUE(tutorial->Accepting());
    Tap();
    Frames(1);
    // The tutorial component is destroyed at its end, so the fixture's pointer must not be used
    // from here on.
    EXPECT_EQ(engine::FindObjectOfType<BonusLevelTutorial>(), nullptr);
    EXPECT_FALSE(parts.arrowDisplay->activeSelf());
    EXPECT_EQ(engine::PreferenceStore::GetInt("IsBonusTutorialShown"), 1);
    EXPECT_FALSE(player->IsFrozen());
}

TEST_F(BonusLevelTutorialTest, OnceDoneNeitherHintNorFreezeComesAgain) {
    // Stored before Build, because the tutorial is created there and has to find the flag already
    // set.
    engine::PreferenceStore::SetInt("IsBonusTutorialShown", 1);
    Build();
    panels.interReward.reward->ClosePanel();
    EXPECT_FALSE(parts.text->activeSelf());
    Enter();
    EXPECT_FALSE(tutorial->Active());
    EXPECT_FALSE(parts.arrowDisplay->activeSelf());
}
