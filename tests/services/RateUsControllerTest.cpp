// The rate-us flow: when the prompt shows, what each answer stores, the store review flow, and the
// finish panel that opens only after an answer.
#include <gtest/gtest.h>

#include "../rewards/RewardsTestSupport.h"
#include "save/Persistence.h"
#include "save/PreferenceKeys.h"

using namespace game;
using rewardstest::Level;

namespace {

// A controller whose clock the test moves.
class ClockedRateUs : public engine::Behaviour<ClockedRateUs, RateUsController> {
public:
    // A fixed noon that tests move by assigning to it, so days pass without waiting. The
    // dereference needs Make to accept the date, which is a valid one.
    DateTime now = *DateTime::Make(2026, 3, 1, 12, 0, 0);
    DateTime UtcNow() const override { return now; }
};

// Adds a second controller, with the movable clock, to the level 3 rig and gives it the rig's own
// prompt. Tests then call ShowRateUs through Ask, without opening the finish panel first.
struct Prompt {
    Level level{3};
    ClockedRateUs* controller = nullptr;
    Prompt() {
        engine::GameObject& o = engine::GameObject::Create("RateUsController");
        controller = &o.AddComponent<ClockedRateUs>();
        controller->UIRateUs = level.rig.prompt;
    }
    // True means the prompt went up and the panel has to wait for the answer; false means there is
    // nothing to wait for.
    bool Ask() { return controller->ShowRateUs(level.rig.panel, 0, false, 0); }
    bool Shown() const { return level.rig.prompt->gameObject().activeSelf(); }
};

}  // namespace

TEST(RateUsControllerTest, TheFirstFinishOfLevelThreeAsksAndTheFinishPanelWaitsForTheAnswer) {
    Level l(3);
    l.rig.panel->Open();
    EXPECT_TRUE(l.rig.prompt->gameObject().activeSelf());
    EXPECT_FALSE(l.rig.panel->gameObject().activeSelf());
    // Time alone must not open the panel, so the check is repeated after a wait.
    l.Seconds(2);
    EXPECT_FALSE(l.rig.panel->gameObject().activeSelf());
    l.rig.prompt->PressClose();
    EXPECT_FALSE(l.rig.prompt->gameObject().activeSelf());
    EXPECT_TRUE(l.rig.panel->gameObject().activeSelf());
    // Closing counts as a refusal and stores -1, while a yes stores 1.
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 0), -1);
    // The answers are detached: another press opens nothing twice.
    l.rig.prompt->PressYes();
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 0), -1);
}

TEST(RateUsControllerTest, OtherLevelsOpenTheFinishPanelDirectly) {
    Level l(4);
    l.rig.panel->Open();
    EXPECT_FALSE(l.rig.prompt->gameObject().activeSelf());
    EXPECT_TRUE(l.rig.panel->gameObject().activeSelf());
}

TEST(RateUsControllerTest, ARefusalIsAskedAgainOnlyAfterThreeDays) {
    struct Case {
        std::int64_t later;
        bool asks;
    };
    // Three days are 3 * 86400 = 259200 seconds and the limit is inclusive: at 259199 the prompt
    // stays away, at 259200 it returns.
    for (const Case& c : std::vector<Case>{{60, false}, {259199, false}, {259200, true}, {400000, true}}) {
        // Each case builds its own level, and the first Ask must succeed, so a refusal left over
        // from the case before would stop the test here.
        Prompt p;
        ASSERT_TRUE(p.Ask());
        p.level.rig.prompt->PressNo();
        // Compared before the clock moves, since the stored text is the moment of the refusal.
        EXPECT_EQ(Persistence::GetEncrypted<std::string>(PreferenceKeys::kRateUsLastShow, ""),
                  p.controller->now.ToString());
        p.controller->now = p.controller->now.AddSeconds(c.later);
        EXPECT_EQ(p.Ask(), c.asks) << c.later;
        EXPECT_EQ(p.Shown(), c.asks) << c.later;
    }
}

TEST(RateUsControllerTest, AYesIsNeverAskedAgainAndStartsTheStoreReview) {
    Prompt p;
    ASSERT_TRUE(p.Ask());
    p.level.rig.prompt->PressYes();
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 0), 1);
    EXPECT_FALSE(p.Shown());
    EXPECT_TRUE(p.level.rig.panel->gameObject().activeSelf());
    // The review runs over frames after the press: the launch follows the request only once that
    // has succeeded.
    p.level.Frames(2);
    EXPECT_EQ(p.level.review->calls(), (std::vector<std::string>{"RequestReview", "LaunchReview 42"}));
    // A hundred days is far beyond the three-day wait, so this false comes from the stored yes and
    // not from the clock.
    p.controller->now = p.controller->now.AddSeconds(100 * 86400);
    EXPECT_FALSE(p.Ask());
}

TEST(RateUsControllerTest, AStoreReviewErrorIsLoggedAndEndsTheFlow) {
    Prompt p;
    // Set before the yes, because the answer is what starts the request.
    p.level.review->SetRequestError(engine::ReviewError::Unavailable);
    p.Ask();
    p.level.rig.prompt->PressYes();
    p.level.Frames(2);
    EXPECT_EQ(p.level.review->calls(), (std::vector<std::string>{"RequestReview"}));
    EXPECT_TRUE(p.level.log.Has("Store review request failed: 1"));
    // The player still gets the finish panel, as it does not depend on the outcome of the review.
    EXPECT_TRUE(p.level.rig.panel->gameObject().activeSelf());
}

TEST(RateUsControllerTest, AnUnreadableLastRefusalCountsAsElapsed) {
    for (const char* stored : {"\"yesterday\"", "\"\"", "12"}) {
        Prompt p;
        // Without a stored refusal the prompt would show anyway, as on a first finish. The -1
        // makes the answer depend on the last-refusal time.
        Persistence::SaveEncrypted(PreferenceKeys::kRateUsResult, -1);
        // Written straight to the store instead of through SaveEncrypted, so the controller meets
        // text that is not a date it saved.
        engine::PreferenceStore::SetString(PreferenceKeys::kRateUsLastShow, stored);
        EXPECT_TRUE(p.Ask()) << stored;
    }
}

TEST(RateUsControllerTest, WithoutAPromptPanelTheFinishPanelIsNotLeftWaiting) {
    Level l(3);
    // With no prompt there is nobody to answer, so the controller must let the panel open at once.
    l.rig.rateUs->UIRateUs = nullptr;
    l.rig.panel->Open();
    EXPECT_TRUE(l.rig.panel->gameObject().activeSelf());
}
