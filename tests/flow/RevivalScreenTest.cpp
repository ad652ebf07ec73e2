// The revival screen: the countdown, the revive advertisement through the scripted service, and
// where each answer leads.
#include "LevelUIFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace leveltest {
namespace {

using Outcome = engine::ScriptedAdvertising::Outcome;

// Exercises the revival screen from its opening to each way out: game over, a revival, or a count
// that simply runs on. Launched() puts the level into play without aiming or strikes, and then the
// loss of parts or a death opens the screen. The scripted advertising service decides the answer
// to the revive button; in deferred mode the answer waits for CompletePending(), so a test can
// choose whether it comes before or after the countdown ends. The count goes down by 0.01 a frame
// from 10, whatever the panel waits for.
class RevivalScreenTest : public LevelUIFixture {
protected:
    void Launched() {
        Open(1);
        // Sets up by hand the panel state that a real launch leaves behind, which spares each test
        // the strike waits.
        panels.ui->_pushPanel->SetActive(false);
        panels.gamePanel->SetActive(true);
        player->Push();
    }
    game::RevivalScreen& Screen() const { return *panels.revivalScreen; }
    std::string Timer() const { return Screen()._timer->text; }
    bool ReviveInteractable() const { return Screen()._reviveButton->interactable; }
    // Breaks every part but the last: the player opens the screen.
    void DownToOnePart() {
        auto parts = player->PartsManager()->Parts();
        // The body has 15 parts, so indices 0 to 13 are broken and one is left. Each break is made
        // on the part first and then passed to the player.
        for (int i = 0; i < 14; ++i) {
            parts[static_cast<std::size_t>(i)]->Skeletion();
            player->SkeletionOnePart(*parts[static_cast<std::size_t>(i)]);
        }
    }
};

TEST_F(RevivalScreenTest, WithoutAnAnswerTheCountdownEndsInGameOverAfterAThousandSteps) {
    Launched();
    DownToOnePart();
    ASSERT_TRUE(Screen().gameObject().activeSelf());
    EXPECT_EQ(Timer(), "10");
    EXPECT_FALSE(ads->bannerVisible());
    EXPECT_FALSE(panels.pushPanelObject->activeSelf());
    e->Frame(1.0f / 60);
    // The label drops the fraction: after one frame 9.99 is left and shows as 9, while the
    // indicator stands at 9.99 / 10 = 0.999.
    EXPECT_EQ(Timer(), "9");
    EXPECT_NEAR(Screen()._counterIndicator->fillAmount(), 0.999f, 1e-4f);
    int frames = 1;
    // The limit of 2000 frames ends the loop if the screen never closes. `frames` starts at 1 for
    // the frame already run above.
    while (Screen().gameObject().activeSelf() && frames < 2000) {
        e->Frame(1.0f / 60);
        ++frames;
    }
    // 10 / 0.01 makes 1000 frames; the slack of 2 covers rounding that builds up over so many
    // subtractions.
    EXPECT_NEAR(frames, 1000, 2);
    EXPECT_TRUE(panels.gameOverPanel->activeSelf());
    EXPECT_FALSE(panels.gamePanel->activeSelf());
    EXPECT_TRUE(ads->bannerVisible());
}

TEST_F(RevivalScreenTest, AWatchedAdvertisementRevivesTheCharacterAndReturnsToTheGame) {
    ads->SetDeferred(true);
    Launched();
    DownToOnePart();
    Press(panels.reviveButton);
    EXPECT_EQ(ads->calls().back(), (engine::ScriptedAdvertising::Call{"ShowRewarded", "ReviveAd"}));
    // The button is locked while an answer is pending, so a second press cannot ask for another
    // advertisement.
    EXPECT_FALSE(ReviveInteractable());
    EXPECT_TRUE(Screen().IsCounting());  // the advertisement does not stop the count
    // Uses up about 0.3 of the count, so the answer arrives well before it runs out.
    Frames(30);
    ASSERT_EQ(ads->CompletePending(), 1);
    EXPECT_TRUE(ReviveInteractable());
    EXPECT_FALSE(Screen().gameObject().activeSelf());
    EXPECT_TRUE(panels.gamePanel->activeSelf());
    EXPECT_FALSE(panels.gameOverPanel->activeSelf());
    EXPECT_FALSE(panels.pushPanelObject->activeSelf());
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_EQ(panels.uiBody->Count(), 15);
    EXPECT_TRUE(player->JoystickEnable());
    for (game::PartOfBody* p : player->PartsManager()->Parts()) EXPECT_FALSE(p->IsSkeletion());
}

TEST_F(RevivalScreenTest, AFailedAdvertisementEndsInGameOverAtOnce) {
    ads->SetRewardedOutcome(Outcome::Failed);
    Launched();
    player->Die();
    ASSERT_TRUE(Screen().gameObject().activeSelf());
    Frames(10);
    Press(panels.reviveButton);
    EXPECT_FALSE(Screen().gameObject().activeSelf());
    EXPECT_TRUE(panels.gameOverPanel->activeSelf());
    EXPECT_TRUE(ReviveInteractable());
    EXPECT_TRUE(player->IsDead());
}

TEST_F(RevivalScreenTest, AnAdvertisementThatCannotBeShownLeavesTheButtonAndTheCountdownRunning) {
    ads->SetRewardedOutcome(Outcome::Unavailable);
    Launched();
    player->Die();
    Frames(10);
    const float left = Screen().TimeLeft();
    Press(panels.reviveButton);
    EXPECT_TRUE(ReviveInteractable());
    EXPECT_TRUE(Screen().gameObject().activeSelf());
    // Less time than before the press proves that the count kept moving.
    EXPECT_LT(Screen().TimeLeft(), left);
    EXPECT_TRUE(Logged("Revive advertisement not available"));
}

TEST_F(RevivalScreenTest, ARevivalThatArrivesAfterTheCountdownStillAppliesAndLeavesNoGameOverBehind) {
    ads->SetDeferred(true);
    Launched();
    player->Die();
    Press(panels.reviveButton);
    // The full count takes 1000 frames, about 16.7 s, so the limit of 30 is ample.
    ASSERT_TRUE(RunUntil([&] { return panels.gameOverPanel->activeSelf(); }, 30));
    ads->CompletePending();
    EXPECT_FALSE(player->IsDead());
    EXPECT_TRUE(panels.gamePanel->activeSelf());
    EXPECT_FALSE(panels.gameOverPanel->activeSelf());
}

TEST_F(RevivalScreenTest, FurtherBreaksRestartTheOneCountdownAndNoneOpenTheScreenOverGameOver) {
    Launched();
    DownToOnePart();
    Frames(100);
    const float left = Screen().TimeLeft();
    // A hundred frames take off 1.0, leaving about 9.
    EXPECT_LT(left, 9.5f);
    panels.ui->OpenRevivalScreen();  // a later break (or a death) opens it again
    EXPECT_FLOAT_EQ(Screen().TimeLeft(), 10);
    Frames(10);
    // Ten frames of a single count take off 0.1. Two counts running side by side would leave 9.8.
    EXPECT_NEAR(Screen().TimeLeft(), 9.9f, 0.001f);  // one count, not two
    ASSERT_TRUE(RunUntil([&] { return panels.gameOverPanel->activeSelf(); }, 30));
    player->Die();
    panels.ui->OpenRevivalScreen();
    EXPECT_FALSE(Screen().gameObject().activeSelf());
    EXPECT_TRUE(panels.gameOverPanel->activeSelf());
}

TEST_F(RevivalScreenTest, NoRevivalInABonusLevelNorOnceTheCannonHasTheCharacter) {
    Open(kBonusIndex);
    panels.ui->OpenRevivalScreen();
    EXPECT_FALSE(Screen().gameObject().activeSelf());
    // The counter goes up with each request, even one that is refused.
    EXPECT_EQ(panels.ui->RevivalScreenOpenings(), 1);  // asked, not shown

    // An ordinary level is opened again, so the refusals below come from the cannon panel and not
    // from the bonus scene.
    Launched();
    panels.ui->OpenCannonPanel();
    DownToOnePart();
    EXPECT_FALSE(Screen().gameObject().activeSelf());
    // Nor for anything else: the cannon has the character only once the level is won.
    player->Die();
    EXPECT_FALSE(Screen().gameObject().activeSelf());
}

}  // namespace
}  // namespace leveltest
