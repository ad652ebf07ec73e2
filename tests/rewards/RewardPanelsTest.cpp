// The reward screens as the level scene builds them: the piece templates and catalogue, and one
// pass through the finish panel driven only by its buttons, as a player drives it.
#include <gtest/gtest.h>

#include "RewardsTestSupport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "rewards/BonusLevel.h"
#include "rewards/CollectablePart.h"
#include "rewards/SkinCollectUI.h"
#include "rewards/Widgets.h"

using namespace game;
using rewardstest::Level;

namespace {

// Presses a button through its component. It does not check that the button is shown, so a test
// asserts that itself first. A failed assertion here leaves only this helper, and the test goes
// on.
void Click(engine::GameObject* button) {
    ASSERT_NE(button, nullptr);
    auto* b = button->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << button->name();
    b->Click();
}

}  // namespace

// Goes through all ten skins with fifteen pieces each, using the catalogue the level scene builds
// and not the plain one of the fixture.
TEST(RewardPanelsTest, EveryPieceTemplateSpinsAndCarriesItsMeshCentredOnTheRoot) {
    Level l(1, "Level 1", true);
    ASSERT_EQ(l.catalogue->Count(), 10);
    EXPECT_FALSE(l.catalogue->gameObject().activeSelf());
    for (int s = 0; s < 10; ++s)
        for (int p = 0; p < 15; ++p) {
            engine::GameObject* t = l.catalogue->SkinParts()[static_cast<std::size_t>(s)].GetPartByIndex(p).prefab.get();
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->isTemplate());
            EXPECT_NE(t->GetComponent<EulerRotater>(), nullptr);
            // The flag makes the search include inactive objects, which matters as the catalogue
            // is switched off.
            auto* renderer = t->GetComponentInChildren<engine::MeshRenderer>(true);
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(renderer->mesh(), nullptr) << s << " " << p;
            // A mesh centred on the root turns in place when the piece spins; one set off from it
            // would swing around the root in a circle.
            EXPECT_LT(engine::math::Magnitude(renderer->bounds().center), 1e-3f) << s << " " << p;
        }
}

TEST(RewardPanelsTest, APlayerDoublesTheRewardAndGoesOnWithTheButtons) {
    Level l(2, "Level 1", true);
    l.SetReward(30);
    l.rig.panel->Open();
    // The next button comes some time after the panel opens, so the test waits for it, for at most
    // three seconds.
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.nextButton->activeInHierarchy(); }, 3));
    EXPECT_EQ(widgets::GetText(l.rig.panel->_addCoinsText.get()), "TAKE 30");
    EXPECT_EQ(widgets::GetText(l.rig.panel->_level2.get()), "2");
    EXPECT_NE(l.rig.panel->ShownPart(), nullptr);
    l.Frames(5);
    // The doubling button's caption follows the arrow.
    EXPECT_EQ(widgets::GetText(&l.rig.doubling->gameObject()), std::to_string(l.rig.lottery->WinMoney()));
    Click(&l.rig.doubling->gameObject());
    const int doubled = l.rig.panel->AddCoins();
    // The lowest factor expected is 2, so a reward of 30 becomes at least 60 wherever the arrow
    // stands.
    EXPECT_GE(doubled, 60);
    EXPECT_EQ(widgets::GetText(l.rig.panel->_addCoinsText.get()), "TAKE " + std::to_string(doubled));
    Click(l.rig.nextButton);
    // The second click must not pay again: the balance starts at zero and has to equal the doubled
    // reward exactly.
    Click(l.rig.nextButton);
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3));
    EXPECT_EQ(l.store->Money(), doubled);
    EXPECT_EQ(widgets::GetText(l.rig.panel->_moneyText.get()), std::to_string(doubled));
}

// At level 3 opening the panel brings up the prompt, and the bonus offer is awaited only after the
// player has answered it.
TEST(RewardPanelsTest, TheRateUsPromptAndTheFreeBonusLevelByTheirButtons) {
    Level l(3, "Level 1", true);
    l.rig.panel->Open();
    ASSERT_TRUE(l.rig.prompt->gameObject().activeInHierarchy());
    Click(l.rig.prompt->NoButton.get());
    EXPECT_FALSE(l.rig.prompt->gameObject().activeInHierarchy());
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.bonusBG->activeInHierarchy(); }, 3));
    EXPECT_FALSE(l.rig.panel->_bonusVideoIcon->activeSelf());
    // With the video icon hidden, the caption sits in the middle of the button.
    EXPECT_EQ(l.rig.panel->_bonusText->transform().localPosition(), engine::Vector3(0));
    Click(&l.rig.bonus->gameObject());
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.panel->HandedOver(); }, 3));
    EXPECT_TRUE(l.rig.panel->HandedOverToBonus());
    // The free bonus level must hand over without asking for a rewarded advertisement.
    EXPECT_EQ(l.ads->Count("ShowRewarded"), 0);
}

TEST(RewardPanelsTest, TheShowcaseOffersThePartAndItsSkipButtonGoesOn) {
    Level l(3, "Level 1", true);
    l.store->SetRandomSelectedPart({1, kHead});
    l.rig.showcase->Show();
    engine::GameObject* model = l.rig.showcase->ShownPart();
    ASSERT_NE(model, nullptr);
    auto* renderer = model->GetComponentInChildren<engine::MeshRenderer>();
    // The model is fitted to the offer, with limits of 0.28 across and 0.31 upwards; the last
    // digit leaves room for rounding.
    EXPECT_LE(renderer->bounds().extents.x, 0.2801f);
    EXPECT_LE(renderer->bounds().extents.y, 0.3101f);
    // The skip button has to be there after 2.1 seconds, which are 126 frames.
    l.Seconds(2.1f);
    ASSERT_TRUE(l.rig.skipButton->activeInHierarchy());
    Click(l.rig.skipButton);
    EXPECT_TRUE(l.rig.panel->HandedOver());
    // Skipping goes on to the next step but leaves the offered part locked.
    EXPECT_FALSE(l.store->IsSkinOpen(1, kHead));
}

// Runs in a scene with "Bonus" in its name. Each of the eleven places gets one piece, and with
// nothing unlocked by the test they all belong to skin 1.
TEST(RewardPanelsTest, TheBonusBoardAndSetUpPlaceTheSkinsPieces) {
    Level l(3, "Bonus 1", true);
    content::BonusBoard board = content::BuildBonusBoard(l.ui->transform());
    std::vector<engine::Transform*> places;
    for (int i = 0; i < 11; ++i) {
        engine::GameObject& place = engine::GameObject::Create("SkinPoint");
        place.transform().SetPosition({0, -4.0f * static_cast<float>(i), 0});
        places.push_back(&place.transform());
    }
    engine::GameObject& bodyUI = engine::GameObject::Create("UIBody");
    BonusLevel& bonus = content::BuildBonusLevel(board, &bodyUI, nullptr, places);
    // The pieces, the board and the hidden body are checked only after one frame has run.
    l.Frames(1);
    EXPECT_TRUE(board.board->activeInHierarchy());
    EXPECT_FALSE(bodyUI.activeSelf());
    EXPECT_TRUE(board.collect->_skinBGs[0]->activeSelf());
    ASSERT_EQ(bonus.Pieces().size(), 11u);
    for (const auto& piece : bonus.Pieces()) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->GetComponent<CollectablePart>()->Part().skinIndex, 1);
        // The effect and the model hang below the piece.
        EXPECT_EQ(piece->transform().childCount(), 2);
    }
}
