// The part reward after interstitials: three seen advertisements tick three boxes under one part,
// closing at three grants it; the part is never the finish panel's candidate, nor a foot or hand.
#include <gtest/gtest.h>

#include "RewardsTestSupport.h"
#include "content/panels/InterRewardPanel.h"
#include "rewards/InterstitialReward.h"

using namespace game;

namespace {

// Builds a level, hangs the interstitial panel under its UI and runs one frame before a test
// raises an advertisement. The level is declared before the panel, so the engine exists before the
// panel's objects are made.
struct Rig {
    explicit Rig(int level = 2) : l(level) {
        panel = content::BuildInterRewardPanel(l.ui->transform());
        reward = panel.reward;
        l.Frames(1);
    }
    // An interstitial seen to its end: the service tells whoever listens.
    void AdSeen() {
        l.ads->RaiseAdShownSuccess();
        // 40 frames are two thirds of a second at the 60 frames a second that Level::Seconds
        // counts with.
        l.Frames(40);  // the bar's tween ends
    }
    int Ticked() const {
        int n = 0;
        for (auto& tick : reward->_checkmarks) n += tick->activeSelf();
        return n;
    }
    rewardstest::Level l;
    content::InterRewardPanel panel;
    InterstitialReward* reward = nullptr;
};

}  // namespace

TEST(InterstitialRewardTest, ThreeSeenAdsTickThreeBoxesUnderOnePartAndClosingGrantsAndWearsIt) {
    Rig r;
    r.AdSeen();
    const PartInfo part = r.l.store->InterPart();
    // Skin 0 marks "no part", as in the {0, 0} the other tests write and expect, so a real choice
    // starts at skin 1.
    ASSERT_GE(part.skinIndex, 1);
    EXPECT_TRUE(r.panel.panel->activeSelf());
    ASSERT_NE(r.reward->ShownPart(), nullptr);
    EXPECT_EQ(r.l.store->InterShows(), 1);
    EXPECT_EQ(r.Ticked(), 1);
    EXPECT_FLOAT_EQ(r.reward->_backFill->fillAmount(), 1.0f / 3);
    r.reward->ClosePanel();
    EXPECT_FALSE(r.panel.panel->activeSelf());
    // Closing at a count of one only hides the panel; the part stays locked and is kept for the
    // next advertisement.
    EXPECT_FALSE(r.l.store->IsSkinOpen(part.skinIndex, part.partIndex));

    for (int shows : {2, 3, 3}) {  // a fourth before closing stays at three
        r.AdSeen();
        EXPECT_EQ(r.l.store->InterPart(), part);
        EXPECT_EQ(r.l.store->InterShows(), shows);
        EXPECT_EQ(r.Ticked(), shows);
    }
    // The catalogue's templates carry an EulerRotater too, so the count of one also relies on the
    // search passing over templates.
    EXPECT_EQ(r.l.engine->FindObjectsOfType<EulerRotater>().size(), 1u) << "one model at a time";
    r.reward->ClosePanel();
    EXPECT_TRUE(r.l.store->IsSkinOpen(part.skinIndex, part.partIndex));
    EXPECT_EQ(r.l.store->SelectedSkin().selectedParts[static_cast<std::size_t>(part.partIndex)], part.skinIndex);
    EXPECT_EQ(r.l.store->InterShows(), 0);
    // Loads the save again, so the checks below cover what was written and not only what the store
    // holds in memory.
    ASSERT_TRUE(SaveLoad::Load());
    EXPECT_TRUE(SaveLoad::SavedGame->skins[static_cast<std::size_t>(part.skinIndex)].parts[part.partIndex]);
    EXPECT_EQ(SaveLoad::SavedGame->interShows, 0) << "a saved full count would grant the next part at once";

    r.AdSeen();
    EXPECT_EQ(r.l.store->InterShows(), 1);
    EXPECT_FALSE(r.l.store->InterPart() == part);
}

TEST(InterstitialRewardTest, APartBoughtMeanwhileGivesWayToANewOneAndTheCountGoesOn) {
    Rig r;
    r.AdSeen();
    r.reward->ClosePanel();
    const PartInfo part = r.l.store->InterPart();
    r.l.store->OpenSkin(part.skinIndex, part.partIndex);  // the shop sold it
    r.AdSeen();
    EXPECT_FALSE(r.l.store->InterPart() == part);
    // The count belongs to the advertisements and not to the part: one before the sale and one
    // after it make two.
    EXPECT_EQ(r.l.store->InterShows(), 2);
}

TEST(InterstitialRewardTest, NeverTheFinishPanelsCandidateNorAFootOrHand) {
    Rig r(40);
    const PartInfo finish{1, kHead};
    r.l.store->SetRandomSelectedPart(finish);
    std::set<std::pair<int, int>> chosen;
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::Seed(static_cast<unsigned>(seed));
        // Count and part both go back to their empty state, or the part chosen for the first seed
        // would be kept for the later ones.
        r.l.store->SetInterShows(0);
        r.l.store->SetInterPart({0, 0});
        r.AdSeen();
        const PartInfo p = r.l.store->InterPart();
        EXPECT_FALSE(p == finish);
        EXPECT_FALSE(IsFollowerPart(p.partIndex));
        chosen.insert({p.skinIndex, p.partIndex});
        // Closing at a count of one grants nothing, so the parts left to draw from stay the same
        // for all 40 seeds.
        r.reward->ClosePanel();
    }
    EXPECT_GT(chosen.size(), 1u) << "the draw spreads over the pieces of the highest priority";
}

TEST(InterstitialRewardTest, WithEveryPartOwnedNothingShowsAndThePanelClosesAtOnce) {
    Rig r(40);
    // Owning all fifteen pieces of skins 1 to 9 is enough to leave nothing to offer; skin 0 is not
    // touched.
    for (int s = 1; s < 10; ++s) r.l.Own(s);
    int closed = 0;
    const auto id = InterstitialReward::BonusPanelClosed.Subscribe([&] { ++closed; });
    r.AdSeen();
    // The event is static and the callback holds a reference to a local, so it has to be removed
    // before the test returns.
    InterstitialReward::BonusPanelClosed.Unsubscribe(id);
    EXPECT_EQ(r.l.store->InterPart(), (PartInfo{0, 0}));
    EXPECT_FALSE(r.panel.panel->activeSelf());
    EXPECT_EQ(r.reward->ShownPart(), nullptr);
    // The closing event still comes, exactly once, although no panel was shown, so a listener
    // waiting for it can go on.
    EXPECT_EQ(closed, 1);
}
