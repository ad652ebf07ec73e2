// The finish panel: reward and payout arithmetic, doubling through the scripted advertising
// service and the lottery, group markers, the choice of the part worked towards, the bonus offer
// with the free bonus level, and the hand-over at the end of a group.
#include <gtest/gtest.h>

#include <set>

#include "RewardsTestSupport.h"
#include "flow/FinishPoint.h"
#include "rewards/WorldObjectToScreen.h"

using namespace game;
using rewardstest::Level;

namespace {

// Opens the panel and runs until the next button shows (or `seconds` pass).
bool OpenAndWaitForNext(Level& l, float seconds = 3) {
    l.rig.panel->Open();
    // True only if the button appeared in time, so callers assert on it before they touch the
    // payout.
    return l.RunUntil([&] { return l.rig.nextButton->activeSelf(); }, seconds);
}

// The balance after every frame of the payout, only where it changed.
std::vector<int> PayOut(Level& l) {
    std::vector<int> steps;
    l.rig.panel->TryLoadNextLevel();
    int last = l.store->Money();
    // Stops at whichever comes first: the hand-over, the part showcase that replaces it at the end
    // of a group, or 180 frames, so that a stuck payout cannot hang the test.
    for (int frame = 0; frame < 180 && !l.rig.panel->HandedOver() && !l.rig.showcase->gameObject().activeSelf();
         ++frame) {
        l.Frames(1);
        // The assignment inside the call records the new balance and remembers it for the next
        // comparison.
        if (l.store->Money() != last) steps.push_back(last = l.store->Money());
    }
    return steps;
}

}  // namespace

TEST(FinishPanelTest, FiftySevenCoinsArePaidAsTenFivesAndThenSeven) {
    Level l(2);
    l.SetReward(57);
    ASSERT_TRUE(OpenAndWaitForNext(l));
    EXPECT_EQ(l.rig.panel->AddCoins(), 57);
    EXPECT_EQ(l.rig.panel->AddCoinsText(), "TAKE 57");
    const int plays = l.audio->PlayCount();
    // A tenth after each coin; the last tenth and the remainder land in the same frame.
    EXPECT_EQ(PayOut(l), (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 57}));
    EXPECT_EQ(l.store->Money(), 57);
    EXPECT_EQ(l.rig.panel->CoinsPaid(), 57);
    // One sound for each coin; the remainder adds none.
    EXPECT_EQ(l.audio->PlayCount() - plays, 10);
    EXPECT_TRUE(l.rig.panel->HandedOver());
    EXPECT_FALSE(l.rig.panel->HandedOverToBonus());
}

// The level's UI makes the coins while it loads: the payout shows those and makes none.
TEST(FinishPanelTest, PreparedCoinsFlyAndGoWithoutAnyBeingMade) {
    Level l(2);
    l.SetReward(57);
    l.rig.panel->PrepareCoins();
    ASSERT_TRUE(OpenAndWaitForNext(l));
    auto flying = [&] {
        int n = 0;
        // Prepared coins are children of the panel and inactive until paid, so both the name and
        // the active state have to be checked.
        for (engine::Transform* child : l.rig.panel->transform().children())
            if (child->gameObject().name().rfind("Coin", 0) == 0 && child->gameObject().activeInHierarchy()) ++n;
        return n;
    };
    EXPECT_EQ(flying(), 0);  // hidden until paid
    const std::size_t before = l.engine->objectCount();
    l.rig.panel->TryLoadNextLevel();
    l.Frames(3);
    // Equal counts show that the first coin was taken from the prepared ones instead of being
    // created.
    EXPECT_EQ(l.engine->objectCount(), before);
    EXPECT_EQ(flying(), 1);
    l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3);
    EXPECT_EQ(l.store->Money(), 57);
    EXPECT_EQ(flying(), 0);
    EXPECT_LT(l.engine->objectCount(), before);  // each went after its flight
}

TEST(FinishPanelTest, ANothingRewardStillFliesTenCoinsAndPaysNothing) {
    Level l(2);
    // A price of zero makes the reward zero whatever was broken. The balance starts at 40 so that
    // an unchanged amount can be told from an empty one.
    l.hub->ArmorPrice = 0;
    l.store->SetMoney(40);
    ASSERT_TRUE(OpenAndWaitForNext(l));
    EXPECT_EQ(l.rig.panel->AddCoinsText(), "TAKE 0");
    const int plays = l.audio->PlayCount();
    const std::size_t before = l.engine->objectCount();
    l.rig.panel->TryLoadNextLevel();
    l.Frames(3);
    EXPECT_GT(l.engine->objectCount(), before);  // coins in flight
    l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3);
    EXPECT_EQ(l.audio->PlayCount() - plays, 10);
    EXPECT_EQ(l.store->Money(), 40);
    // Without prepared coins they are made during the payout, so the count has to come back to
    // where it began.
    EXPECT_EQ(l.engine->objectCount(), before);  // every coin gone again
}

TEST(FinishPanelTest, TheRewardIsThePriceOfABrokenPartTimesTheBreaksFloored) {
    struct Case {
        int broken, coins;
    };
    // Intact parts pay nothing; a run that breaks all fifteen pays for all fifteen.
    for (const Case& k : std::vector<Case>{{0, 0}, {1, 2}, {4, 10}, {15, 37}}) {
        Level l(2);
        l.hub->ArmorPrice = 2.5f;
        l.Break(k.broken);
        ASSERT_TRUE(OpenAndWaitForNext(l));
        EXPECT_EQ(l.rig.panel->AddCoins(), k.coins) << k.broken << " broken";
    }
}

TEST(FinishPanelTest, TheFinishZonesMultipliersMultiplyTheBreaksBeforeThePrice) {
    // Sets an int setting of a component by name, as the level loader would.
    struct SetInt : engine::FieldVisitor {
        const char* name;
        int value;
        void Visit(const char* n, int& v) override {
            if (std::string(n) == name) v = value;
        }
    };
    Level l(2);
    auto& finish = engine::GameObject::Create("Finish").AddComponent<FinishPoint>();
    l.hub->FinishPoint = &finish;
    finish.ActivateParticles(2);  // square x4
    SetInt ring;
    ring.name = "_multiplyCircle";
    ring.value = 3;
    // Walks the component's fields with the visitor, which changes the one with the matching name
    // and leaves the others alone.
    finish.Fields(ring);
    // 4 from the square times 3 from the ring. Checked first, so that a wrong multiplier is not
    // mistaken for a wrong payout.
    ASSERT_EQ(finish.Multiply() * finish.MultiplyCircle(), 12);
    l.hub->ArmorPrice = 1.5f;
    l.Break(3);
    ASSERT_TRUE(OpenAndWaitForNext(l));
    EXPECT_EQ(l.rig.panel->AddCoins(), 54);  // 1.5 x 3 breaks x 12
}

TEST(FinishPanelTest, ABonusSceneCountsEveryPartOfTheBody) {
    Level l(3, "Bonus 1");
    // At a price of 1 the reward equals the number of parts counted. One part is broken, yet the
    // full body count is expected.
    l.hub->ArmorPrice = 1;
    l.body->BreakPart(3);
    ASSERT_TRUE(l.rig.panel->isBonusLevel());
    // StartOpening skips the prompt that Open shows first on level 3.
    l.rig.panel->StartOpening();
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.nextButton->activeSelf(); }, 3));
    EXPECT_EQ(l.rig.panel->AddCoins(), l.body->MaxCount());
    // No bonus offer inside a bonus scene, even at the end of a group.
    EXPECT_FALSE(l.rig.bonusBG->activeSelf());
    EXPECT_TRUE(l.rig.doubling->gameObject().activeSelf());
}

TEST(FinishPanelTest, ASecondPressOfNextWhileTheCoinsFlyPaysNothingMore) {
    Level l(2);
    l.SetReward(30);
    ASSERT_TRUE(OpenAndWaitForNext(l));
    l.rig.panel->TryLoadNextLevel();
    l.Frames(10);
    l.rig.panel->TryLoadNextLevel();
    // The way to the bonus level has to be shut as well once a payout runs, or the hand-over would
    // change its target halfway.
    l.rig.panel->LoadFreeBonusLevel();
    l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3);
    // Runs on after the hand-over so that a late second payment would still show in the balance.
    l.Seconds(2);
    EXPECT_EQ(l.store->Money(), 30);
    EXPECT_FALSE(l.rig.panel->HandedOverToBonus());
}

TEST(FinishPanelTest, ASecondOpeningStartsNoSecondRewardSequence) {
    Level l(2);
    l.SetReward(10);
    l.rig.panel->StartOpening();
    l.Seconds(0.5f);
    // Half a second in, the first sequence is still running; a second one beside it would lead to
    // double coins or sounds.
    l.rig.panel->StartOpening();
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.nextButton->activeSelf(); }, 3));
    // Counted from here, so that sounds of the opening itself are left out of the ten.
    const int plays = l.audio->PlayCount();
    l.rig.panel->TryLoadNextLevel();
    l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3);
    EXPECT_EQ(l.store->Money(), 10);
    EXPECT_EQ(l.audio->PlayCount() - plays, 10);
}

TEST(FinishPanelTest, GroupMarkers) {
    struct Case {
        int level;
        std::vector<int> numbers;
        std::vector<std::string> looks;
    };
    const std::string c = "level_complete", n = "level_next", x = "level_closed";
    // A group starts at level - (level - 1) % 3: level 5 gives 5 - 1 = 4, so the markers read 4,
    // 5, 6. Levels up to the current one are complete, the one after it is next and the rest are
    // closed; at level 3 the whole group is complete and no marker is next.
    for (const Case& k : std::vector<Case>{{1, {1, 2, 3}, {c, n, x}},
                                           {3, {1, 2, 3}, {c, c, c}},
                                           {4, {4, 5, 6}, {c, n, x}},
                                           {5, {4, 5, 6}, {c, c, n}},
                                           {40, {40, 41, 42}, {c, n, x}}}) {
        Level l(k.level);
        l.rig.panel->StartOpening();
        EXPECT_EQ(l.rig.panel->MarkerNumbers(), k.numbers) << k.level;
        EXPECT_EQ(l.rig.panel->MarkerSprites(), k.looks) << k.level;
    }
}

// ---------------------------------------------------------------- doubling

TEST(FinishPanelTest, DoublingPaysWhatTheArrowShowedWhenTheButtonWasPressed) {
    Level l(2);
    l.SetReward(40);
    ASSERT_TRUE(OpenAndWaitForNext(l));
    EXPECT_TRUE(l.rig.lottery->IsRunning());
    // Lets the arrow swing away from its start before the press.
    l.Frames(7);
    // The press freezes the arrow; the advertisement answers later.
    l.ads->SetDeferred(true);
    l.rig.doubling->Press();
    // Read after the press, when the arrow stands still. Thirty frames later the value must be the
    // same, because it is what gets paid when the answer comes.
    const int shown = l.rig.lottery->WinMoney();
    EXPECT_FALSE(l.rig.lottery->IsRunning());
    l.Frames(30);
    EXPECT_EQ(l.rig.lottery->WinMoney(), shown);
    // The returned count shows that exactly one advertisement was waiting for its answer.
    EXPECT_EQ(l.ads->CompletePending(), 1);
    EXPECT_EQ(l.rig.panel->AddCoins(), shown);
    EXPECT_EQ(l.rig.panel->AddCoinsText(), "TAKE " + std::to_string(shown));
    // The button goes after a success, so a reward can be doubled once.
    EXPECT_FALSE(l.rig.doubling->gameObject().activeSelf());
    EXPECT_EQ(l.ads->Count("ShowRewarded"), 1);
    EXPECT_EQ(l.ads->calls().back().placement, "double_reward");
    PayOut(l);
    EXPECT_EQ(l.store->Money(), shown);
}

TEST(FinishPanelTest, AFailedOrMissingAdvertisementSwingsTheArrowAgainAndKeepsTheReward) {
    for (auto outcome : {engine::ScriptedAdvertising::Outcome::Failed, engine::ScriptedAdvertising::Outcome::Unavailable}) {
        Level l(2);
        l.SetReward(40);
        ASSERT_TRUE(OpenAndWaitForNext(l));
        l.ads->SetRewardedOutcome(outcome);
        l.rig.doubling->Press();
        EXPECT_TRUE(l.rig.lottery->IsRunning());
        EXPECT_EQ(l.rig.panel->AddCoins(), 40);
        // After a failure the button stays, so the player can try again.
        EXPECT_TRUE(l.rig.doubling->gameObject().activeSelf());
        // Several failures in a row are fine.
        l.rig.doubling->Press();
        EXPECT_TRUE(l.rig.lottery->IsRunning());
    }
}

TEST(FinishPanelTest, ADoublingAnswerAfterThePayoutBeganChangesNothing) {
    Level l(2);
    l.SetReward(20);
    ASSERT_TRUE(OpenAndWaitForNext(l));
    // Holds the answer back so that it arrives five frames into the payout, when the amount is
    // already being paid out and must no longer change.
    l.ads->SetDeferred(true);
    l.rig.doubling->Press();
    l.rig.panel->TryLoadNextLevel();
    l.Frames(5);
    l.ads->CompletePending();
    l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3);
    EXPECT_EQ(l.store->Money(), 20);
}

// ---------------------------------------------------------------- the part worked towards

TEST(FinishPanelTest, AFreshPlayerWorksTowardsATorsoOrHeadOfTheFirstSkin) {
    std::set<int> seen;
    // Torso and head share the top priority, so a draw decides between them. Twelve seeds are
    // there to make both turn up; a single seed could show just one.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        Level l(1);
        // Seeded after the level is built, so that the draw made by StartOpening is the first to
        // use the seed.
        engine::Random::Seed(seed);
        l.rig.panel->StartOpening();
        const PartInfo part = l.store->RandomSelectedPart();
        EXPECT_EQ(part.skinIndex, 1);
        seen.insert(part.partIndex);
    }
    EXPECT_EQ(seen, (std::set<int>{kTorso, kHead}));
}

TEST(FinishPanelTest, TheStoredPartStaysUntilItIsOwnedOrEqualsTheInterstitialPartOrTheGroupEnds) {
    struct Case {
        const char* what;
        int level;
        PartInfo inter;
        bool own;
        bool stays;
    };
    // The pelvis is a good marker: a fresh draw on this skin gives torso or head, so a redrawn
    // part cannot equal the stored one by chance.
    const PartInfo stored{1, kPelvis};
    for (const Case& k : std::vector<Case>{{"level 2", 2, {0, 0}, false, true},
                                           {"owned", 2, {0, 0}, true, false},
                                           {"interstitial part", 2, stored, false, false},
                                           {"end of group", 3, {0, 0}, false, false},
                                           {"level 7", 7, {0, 0}, false, true}}) {
        Level l(k.level);
        l.store->SetRandomSelectedPart(stored);
        l.store->SetInterPart(k.inter);
        if (k.own) l.store->OpenSkin(stored.skinIndex, stored.partIndex);
        l.rig.panel->StartOpening();
        // Each of the three cases that expect a change has one reason to redraw, while levels 2
        // and 7 have none and keep the part.
        EXPECT_EQ(l.store->RandomSelectedPart() == stored, k.stays) << k.what;
    }
}

TEST(FinishPanelTest, TheHighestPriorityWinsAcrossUnlockedSkinsAndTheInterstitialPartIsLeftOut) {
    std::set<std::pair<int, int>> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Level l(9);  // skins 1 and 2 are open (skin 3 from level 10); always drawn again on a multiple of 3
        // Skins 1 and 2 each offer a torso and a head at the top priority, four candidates in all.
        // Taking out the torso of skin 2 leaves the three expected below.
        l.store->SetInterPart({2, kTorso});
        engine::Random::Seed(seed);
        l.rig.panel->StartOpening();
        const PartInfo part = l.store->RandomSelectedPart();
        seen.insert({part.skinIndex, part.partIndex});
        if (seed == 1) {
            EXPECT_TRUE(l.log.Has("3 > 4 False"));
        }
    }
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, kTorso}, {1, kHead}, {2, kHead}}));
}

TEST(FinishPanelTest, FeetAndHandsAreNeverOfferedEvenWhenNothingElseIsLeft) {
    Level l(2);
    // The list names the parts left unowned. With just feet and hands remaining, nothing can be
    // offered.
    l.Own(1, {kLeftFoot, kRightFoot, kLeftHand, kRightHand});
    l.rig.panel->StartOpening();
    // Nothing eligible: no backdrop, the progress block moves over, and the owned interstitial
    // default (skin 0) becomes the candidate, which shows nothing.
    EXPECT_EQ(l.store->RandomSelectedPart(), (PartInfo{0, 0}));
    EXPECT_FALSE(l.rig.partShowBackground->activeSelf());
    EXPECT_EQ(l.rig.panel->NextLevelPanelX(), 155);
    l.Frames(1);
    EXPECT_EQ(l.rig.panel->ShownPart(), nullptr);
}

TEST(FinishPanelTest, WithNothingEligibleAndAnUnownedInterstitialPartTheStoredCandidateIsKept) {
    Level l(3);
    // Level 3 forces a new draw. The torso is the one unowned part besides feet and hands, and as
    // the interstitial part it is left out too, so the draw comes up empty.
    l.Own(1, {kLeftFoot, kRightFoot, kLeftHand, kRightHand, kTorso});
    l.store->SetInterPart({1, kTorso});
    l.store->SetRandomSelectedPart({1, kHead});
    l.store->OpenSkin(1, kHead);
    l.rig.panel->StartOpening();
    // The stored head is kept even though it is owned, and an owned part is not shown.
    EXPECT_EQ(l.store->RandomSelectedPart(), (PartInfo{1, kHead}));
    EXPECT_EQ(l.rig.panel->ShownPart(), nullptr);
}

TEST(FinishPanelTest, WithoutPositivePrioritiesTheFirstEligiblePartIsTaken) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        Level l(3);
        // With every priority at zero there is nothing to weigh, so the choice must not depend on
        // the seed: all five give the pelvis.
        for (auto& skin : l.catalogue->_prices)
            for (int p = 0; p < 15; ++p) skin.GetPartByIndex(p).priority = 0;
        engine::Random::Seed(seed);
        l.rig.panel->StartOpening();
        EXPECT_EQ(l.store->RandomSelectedPart(), (PartInfo{1, kPelvis}));
    }
}

TEST(FinishPanelTest, ADamagedStoredCandidateIsDrawnAgain) {
    // The damaged values are a skin number of 12, a hand, which is never offered, and part 40,
    // past the fifteen parts of a skin. Level 2 would otherwise keep a stored part, so a new one
    // can only come from the check.
    for (PartInfo damaged : {PartInfo{12, 0}, PartInfo{1, kLeftHand}, PartInfo{1, 40}}) {
        Level l(2);
        l.store->SetRandomSelectedPart(damaged);
        l.rig.panel->StartOpening();
        const PartInfo part = l.store->RandomSelectedPart();
        EXPECT_EQ(part.skinIndex, 1);
        EXPECT_TRUE(part.partIndex == kTorso || part.partIndex == kHead);
    }
}

TEST(FinishPanelTest, TheCandidateSpinsAtItsAnchorFacingTheCamera) {
    Level l(2);
    // Level 2 keeps a valid stored part, so the model shown is known without seeding.
    l.store->SetRandomSelectedPart({1, kTorso});
    l.rig.panel->StartOpening();
    engine::GameObject* model = l.rig.panel->ShownPart();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetComponent<EulerRotater>()->Speed(), engine::Vector3(0, 120, 0));
    EXPECT_EQ(model->transform().localScale(), engine::Vector3(2));
    ASSERT_NE(model->GetComponent<WorldObjectToScreen>(), nullptr);
    // Taken before the frames run, with the anchor at its first position.
    const engine::Vector3 toCamera = engine::math::Normalized(l.camera->transform().position() - l.rig.partShowPoint->position());
    l.Frames(3);
    // The model stands 0.1 in front of its anchor, on the line to the camera.
    const engine::Vector3 expected = l.rig.partShowPoint->position() + toCamera * 0.1f;
    EXPECT_NEAR(engine::math::Distance(model->transform().position(), expected), 0, 1e-4);
    // The anchor moves, the model follows.
    l.rig.partShowPoint->SetPosition({3, 1, 0});
    l.Frames(1);
    // The expected offset still uses the direction from before the move: the anchor's new position
    // is followed, while the offset towards the camera stays as it was.
    EXPECT_NEAR(model->transform().position().x, 3 + toCamera.x * 0.1f, 1e-4);
}

// ---------------------------------------------------------------- bonus offer and the end of a group

TEST(FinishPanelTest, TheFreeBonusLevelIsTheOnlyWayOnAtTheFirstEndOfAGroup) {
    Level l(3);
    l.SetReward(25);
    l.rig.panel->Open();
    ASSERT_TRUE(l.rig.prompt->gameObject().activeSelf());  // level 3: the rate-us prompt comes first
    l.rig.prompt->PressNo();
    // A fixed wait, because the next button, which other tests wait for, must not appear here.
    l.Seconds(3);
    EXPECT_TRUE(l.rig.bonusBG->activeSelf());
    EXPECT_FALSE(l.rig.nextButton->activeSelf());
    EXPECT_FALSE(l.rig.doubling->gameObject().activeSelf());
    EXPECT_FALSE(l.rig.lottery->IsRunning());
    // No advertisement: the press loads the bonus scene after the payout.
    l.rig.bonus->Press();
    EXPECT_EQ(l.ads->Count("ShowRewarded"), 0);
    EXPECT_TRUE(l.store->FreeBonusTaken());
    // Taking the free bonus also sets the interstitial protection, at the press and not at the
    // hand-over.
    EXPECT_TRUE(l.store->InterProtection());
    l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3);
    EXPECT_TRUE(l.rig.panel->HandedOverToBonus());
    EXPECT_EQ(l.store->Money(), 25);
    EXPECT_FALSE(l.rig.bonusBG->activeSelf());
    EXPECT_FALSE(l.rig.showcase->gameObject().activeSelf());
}

TEST(FinishPanelTest, OnceTheFreeBonusIsUsedTheBonusNeedsAnAdvertisementAndNextShowsAfterAMoment) {
    Level l(6);
    l.store->SetFreeBonusTaken(true);
    l.rig.panel->StartOpening();
    // The bonus offer is up at 1.05 s while the next button is still held back; by 1.15 s it is
    // there. The two checks bracket the delay, so a change to the timing of the opening shows up
    // here.
    l.Seconds(1.05f);
    EXPECT_TRUE(l.rig.bonusBG->activeSelf());
    EXPECT_FALSE(l.rig.nextButton->activeSelf());
    l.Seconds(0.1f);
    EXPECT_TRUE(l.rig.nextButton->activeSelf());
    EXPECT_FALSE(l.rig.doubling->gameObject().activeSelf());
    EXPECT_FALSE(l.rig.lottery->IsRunning());
    l.ads->SetRewardedOutcome(engine::ScriptedAdvertising::Outcome::Failed);
    l.rig.bonus->Press();
    l.Seconds(2);
    // Two seconds after the failed advertisement no payout has begun, so the bonus button can be
    // pressed again.
    EXPECT_FALSE(l.rig.panel->PayingOut());
    l.ads->SetRewardedOutcome(engine::ScriptedAdvertising::Outcome::Shown);
    l.rig.bonus->Press();
    EXPECT_EQ(l.ads->calls().back(), (engine::ScriptedAdvertising::Call{"ShowRewarded", "bonus_level"}));
    l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3);
    EXPECT_TRUE(l.rig.panel->HandedOverToBonus());
}

TEST(FinishPanelTest, GoingOnAtTheEndOfAGroupShowsThePartAndTakingItWearsOnlyThatPart) {
    Level l(6);
    l.store->SetFreeBonusTaken(true);
    l.store->SetRandomSelectedPart({1, kLeftCalf});
    l.store->SetLevel(5);  // keep the stored part: it is drawn again only on a multiple of three
    l.rig.panel->StartOpening();
    // Back on a multiple of three before the payout, because the end of a group is judged again
    // when the player goes on.
    l.store->SetLevel(6);
    l.RunUntil([&] { return l.rig.nextButton->activeSelf(); }, 3);
    EXPECT_EQ(l.store->RandomSelectedPart(), (PartInfo{1, kLeftCalf}));
    l.rig.panel->TryLoadNextLevel();
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.showcase->gameObject().activeSelf(); }, 3));
    // The showcase holds the hand-over back until the player takes the part or skips it.
    EXPECT_FALSE(l.rig.panel->HandedOver());
    EXPECT_FALSE(l.rig.lottery->gameObject().activeSelf());
    // The panel's own model has to go, or it would show beside the one in the showcase.
    EXPECT_EQ(l.rig.panel->ShownPart(), nullptr);
    ASSERT_NE(l.rig.showcase->ShownPart(), nullptr);
    l.rig.openSkin->Press();
    EXPECT_TRUE(l.store->IsSkinOpen(1, kLeftCalf));
    EXPECT_EQ(l.store->SelectedSkin().selectedParts[kLeftCalf], 1);
    // The foot next to the calf keeps skin 0: opening one part must not dress the rest of the
    // skin.
    EXPECT_EQ(l.store->SelectedSkin().selectedParts[kLeftFoot], 0);
    EXPECT_FALSE(l.rig.showcase->gameObject().activeSelf());
    EXPECT_TRUE(l.rig.panel->HandedOver());
    EXPECT_FALSE(l.rig.panel->HandedOverToBonus());
}

TEST(FinishPanelTest, AFailedPartAdvertisementKeepsTheOfferOpenAndSkippingGoesOnWithoutThePart) {
    Level l(9);
    l.store->SetFreeBonusTaken(true);
    l.rig.panel->StartOpening();
    l.RunUntil([&] { return l.rig.nextButton->activeSelf(); }, 3);
    // Level 9 draws a new part during the opening, so it is read afterwards rather than set in
    // advance.
    const PartInfo part = l.store->RandomSelectedPart();
    l.rig.panel->TryLoadNextLevel();
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.showcase->gameObject().activeSelf(); }, 3));
    l.ads->SetRewardedOutcome(engine::ScriptedAdvertising::Outcome::Failed);
    l.rig.openSkin->Press();
    EXPECT_TRUE(l.rig.showcase->gameObject().activeSelf());
    EXPECT_FALSE(l.rig.panel->HandedOver());
    // Closing the showcase is the way on without an advertisement, and it hands over at once.
    l.rig.panel->CloseSkinPanel();
    EXPECT_TRUE(l.rig.panel->HandedOver());
    EXPECT_FALSE(l.store->IsSkinOpen(part.skinIndex, part.partIndex));
    // A late success after the hand-over grants nothing and loads nothing.
    l.rig.panel->GetSkin(true);
    EXPECT_FALSE(l.store->IsSkinOpen(part.skinIndex, part.partIndex));
}

TEST(FinishPanelTest, TheMiddleOfAGroupGoesStraightOn) {
    Level l(4);
    l.rig.panel->StartOpening();
    l.RunUntil([&] { return l.rig.nextButton->activeSelf(); }, 3);
    l.rig.panel->TryLoadNextLevel();
    EXPECT_TRUE(l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3));
    // Level 4 is not the last of its group, so the payout leads to the hand-over with no part
    // offered in between.
    EXPECT_FALSE(l.rig.showcase->gameObject().activeSelf());
}

TEST(FinishPanelTest, TheHandOverIsTheUIsNextLevel) {
    struct Case {
        int level;
        bool bonus;
        int levelAfter;
    };
    // Going on from level 2 stores level 3. Going to the bonus level from 3 leaves 3 stored, as
    // the bonus does not count as a level of its own.
    for (const Case& c : std::vector<Case>{{2, false, 3}, {3, true, 3}}) {
        Level l(c.level);
        l.rig.panel->StartOpening();
        // A fixed wait fits both cases: on level 3 the next button stays hidden, so waiting for it
        // would fail.
        l.Seconds(1.2f);
        if (c.bonus) l.rig.panel->LoadFreeBonusLevel();
        else l.rig.panel->TryLoadNextLevel();
        ASSERT_TRUE(l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3)) << c.level;
        EXPECT_EQ(l.store->Level(), c.levelAfter) << c.level;
        // Reading the last event of an empty list would be undefined, so this has to stop the test
        // first.
        ASSERT_FALSE(l.analytics->events().empty());
        EXPECT_EQ(l.analytics->events().back().name, "level_finish");
        EXPECT_EQ(*l.analytics->events().back().params.Find("result"), engine::AnalyticsValue("win"));
    }
}
