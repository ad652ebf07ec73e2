// The bonus level: the skin cycle, the placed pieces, collecting them, the board, the fixed
// variant, and pick-ups confirmed on a win and taken back on a loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RewardsTestSupport.h"
#include "characters/PartOfBody.h"
#include "platform/physics/SphereCollider.h"
#include "rewards/BonusLevel.h"
#include "rewards/BonusVideoLevel.h"
#include "rewards/CollectablePart.h"
#include "rewards/SkinCollectUI.h"

using namespace game;
using rewardstest::Level;

namespace {

// Raw handles to the scene objects of one test; the rig owns none of them. They live in the
// current engine, so the Level has to be created before the rig and outlive it. The usual order is
// Level, MakeRig, AddSetup, then one frame, in which the pieces are placed.
struct BonusRig {
    engine::GameObject* bodyUI = nullptr;
    engine::GameObject* armorUI = nullptr;
    engine::GameObject* collectUI = nullptr;
    SkinCollectUI* board = nullptr;
    std::vector<engine::GameObject*> backgrounds;
    std::vector<engine::Ref<engine::Transform>> places;
    engine::GameObject* effect = nullptr;
};

// The displays, board and `placeCount` places of a bonus scene.
BonusRig MakeRig(int placeCount) {
    BonusRig r;
    engine::GameObject& canvas = engine::GameObject::Create("BonusCanvas");
    r.bodyUI = &engine::GameObject::Create("UIBody", &canvas.transform());
    r.armorUI = &engine::GameObject::Create("Armor", &canvas.transform());
    r.collectUI = &engine::GameObject::Create("CollectBoard", &canvas.transform());
    // The board starts hidden so that a test can tell that the set-up turned it on.
    r.collectUI->SetActive(false);
    r.board = &r.collectUI->AddComponent<SkinCollectUI>();
    for (int i = 0; i < 9; ++i) {
        engine::GameObject& bg = engine::GameObject::Create("Skin" + std::to_string(i + 1), &r.collectUI->transform());
        // Every background gets its own x, so the place where a collected icon lands shows which
        // skin's background it flew to.
        bg.transform().SetPosition({static_cast<float>(i), 5, 0});
        bg.SetActive(false);
        r.backgrounds.push_back(&bg);
        // Index i holds the background of skin i + 1: skin 2 is found at 1 and skin 7 at 6. With
        // nine entries, skin 10 has none.
        r.board->_skinBGs.emplace_back(&bg);
    }
    r.board->_partPrefab = &engine::Engine::Current().CreateTemplate("Icon");
    r.effect = &engine::Engine::Current().CreateTemplate("Sparkle");
    for (int i = 0; i < placeCount; ++i) {
        engine::GameObject& place = engine::GameObject::Create("SkinPoint" + std::to_string(i));
        place.transform().SetPosition({0, -3.0f * static_cast<float>(i), 0});
        place.transform().SetEulerAngles({0, 30, 0});
        r.places.emplace_back(&place.transform());
    }
    return r;
}

// Works for both set-ups because they name their scene fields alike. The fields are filled after
// AddComponent, so they must be in place before the first frame runs, when the set-up reads them
// to place its pieces.
template <class Setup>
Setup& AddSetup(const BonusRig& r) {
    Setup& s = engine::GameObject::Create(Setup::kTypeName).template AddComponent<Setup>();
    s._bodyUI = r.bodyUI;
    s._armorUI = r.armorUI;
    s._collectUI = r.collectUI;
    s._effectPS = r.effect;
    s._skinCollectUI = r.board;
    s._skinPoints = r.places;
    return s;
}

// Lists the part indexes in the order of the places. An entry reads empty once its piece has been
// destroyed, and such entries are skipped, so the result can be shorter than the input.
std::vector<int> PlacedParts(const std::vector<engine::Ref<engine::GameObject>>& pieces) {
    std::vector<int> parts;
    for (const auto& p : pieces)
        if (p) parts.push_back(p->GetComponent<CollectablePart>()->Part().partIndex);
    return parts;
}

// The PartOfBody component is what makes this collider count for a pick-up; a bare collider is
// ignored. Each call creates another object.
engine::Collider& BodyPart() {
    engine::GameObject& o = engine::GameObject::Create("LeftArm");
    o.AddComponent<PartOfBody>();
    return o.AddComponent<engine::SphereCollider>();
}

}  // namespace

// Each result is the input of the next call, so an entry depends on those before it. The stored
// value is one less than the skin: 0 at level 3 stays 0 (skin 1), level 6 gives 1 (skin 2), and
// level 9 falls back to 0 (skin 1).
TEST(BonusLevelTest, TheSkinCyclesUpwardsAndFallsBackBeyondTheLevelsReached) {
    int bonusSkin = 0;
    std::vector<int> skins;
    for (int level : {3, 6, 9, 12, 15, 18, 21, 24}) {
        bonusSkin = BonusLevel::NextBonusSkin(bonusSkin, level, 10);
        skins.push_back(bonusSkin + 1);
    }
    EXPECT_EQ(skins, (std::vector<int>{1, 2, 1, 2, 3, 4, 5, 1}));
}

TEST(BonusLevelTest, TheSkinNeverGoesPastTheLastSkinOfTheCatalogue) {
    int bonusSkin = 7;
    // Twenty calls starting from skin 8 are far more than needed to reach the end, so the value
    // has to stop at 8 (skin 9) and stay there instead of wrapping or running on.
    for (int level = 100; level < 160; level += 3) {
        bonusSkin = BonusLevel::NextBonusSkin(bonusSkin, level, 10);
        EXPECT_LE(bonusSkin + 1, 9) << level;
    }
    EXPECT_EQ(bonusSkin + 1, 9);
}

TEST(BonusLevelTest, TheSetUpSwapsTheDisplaysAndPlacesEveryUnownedPieceOfTheSkin) {
    Level l(6, "Bonus 1");
    // A stored 0 at level 6 moves on to 1, which is why skin 2 is expected below. The head of that
    // same skin is opened beforehand so that one piece must be left out.
    l.store->SetBonusSkin(0);
    l.store->OpenSkin(2, kHead);
    BonusRig r = MakeRig(11);
    auto& bonus = AddSetup<BonusLevel>(r);
    // The instance is already set when the component is added, before any frame has run.
    EXPECT_EQ(BonusLevel::Instance.get(), &bonus);
    l.Frames(1);
    EXPECT_EQ(bonus.SkinId(), 2);
    EXPECT_EQ(l.store->BonusSkin(), 1);
    EXPECT_FALSE(r.bodyUI->activeSelf());
    EXPECT_FALSE(r.armorUI->activeSelf());
    EXPECT_TRUE(r.collectUI->activeSelf());
    EXPECT_EQ(r.board->SkinId(), 2);
    EXPECT_TRUE(r.backgrounds[1]->activeSelf());
    std::vector<int> parts = PlacedParts(bonus.Pieces());
    // The pieces are shuffled over the places, so only the sorted list can be compared.
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (std::vector<int>{0, 1, 2, 4, 5, 7, 9, 10, 12, 13}));  // no head: owned
    l.Frames(1);
    for (const auto& piece : bonus.Pieces()) {
        if (!piece) continue;
        EXPECT_EQ(piece->transform().localScale(), engine::Vector3(50));
        auto* trigger = piece->GetComponent<engine::SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_FLOAT_EQ(trigger->radius(), 0.02f);
        EXPECT_EQ(piece->GetComponent<EulerRotater>()->Speed(), engine::Vector3(0, 50, 0));
        ASSERT_EQ(piece->transform().childCount(), 1);
        // The model's 0.02 cancels the piece's scale of 50: 50 x 0.02 = 1, so the model appears at
        // its own size.
        EXPECT_EQ(piece->transform().GetChild(0)->localScale(), engine::Vector3(0.02f));
    }
}

TEST(BonusLevelTest, TheShuffleDependsOnTheSeedAndKeepsEveryPiece) {
    std::set<std::vector<int>> orders;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        Level l(3, "Bonus 1");
        BonusRig r = MakeRig(11);
        // Seeding comes after the level and the rig are built and just before the set-up, so that
        // random draws made while building cannot shift the shuffle.
        engine::Random::Seed(seed);
        auto& bonus = AddSetup<BonusLevel>(r);
        l.Frames(1);
        std::vector<int> parts = PlacedParts(bonus.Pieces());
        orders.insert(parts);
        std::sort(parts.begin(), parts.end());
        EXPECT_EQ(parts, BonusLevel::PieceIndexes());
    }
    // Two of the three seeds may happen to give the same order; it is enough that not all of them
    // do.
    EXPECT_GT(orders.size(), 1u);
}

TEST(BonusLevelTest, MorePlacesThanPiecesLeaveTheRestEmpty) {
    Level l(3, "Bonus 1");
    BonusRig r = MakeRig(13);
    auto& bonus = AddSetup<BonusLevel>(r);
    l.Frames(1);
    // The list is as long as the number of pieces, not padded with empty entries for the two spare
    // places.
    EXPECT_EQ(bonus.Pieces().size(), 11u);
}

TEST(BonusLevelTest, ATouchingBodyPartCollectsThePieceOnceAndTheWinKeepsIt) {
    Level l(3, "Bonus 1");
    BonusRig r = MakeRig(1);
    auto& bonus = AddSetup<BonusLevel>(r);
    l.Frames(1);
    ASSERT_TRUE(bonus.Pieces()[0]);
    auto* piece = bonus.Pieces()[0]->GetComponent<CollectablePart>();
    // Copied by value, because the piece is destroyed on the next frame while its part is still
    // needed to the end of the test. The single place holds a random part, so it has to be read
    // rather than assumed.
    const PartInfo part = piece->Part();
    engine::Collider& other = engine::GameObject::Create("Crate").AddComponent<engine::SphereCollider>();
    piece->OnTriggerEnter(other);  // not a body part
    EXPECT_FALSE(piece->Collected());
    const int plays = l.audio->PlayCount();
    engine::Collider& arm = BodyPart();
    piece->OnTriggerEnter(arm);
    // The second touch comes in the same frame, while the piece still exists, so it must be turned
    // away by the piece's own collected state.
    piece->OnTriggerEnter(arm);
    EXPECT_EQ(l.audio->PlayCount() - plays, 1);
    EXPECT_EQ(l.audio->LastPlayed(), AudioManager::SoundTypes::SkinPickUp);
    // The part already counts as open here, before the win is confirmed; the store keeps it on a
    // separate list so that a loss can undo it.
    EXPECT_TRUE(l.store->IsSkinOpen(part.skinIndex, part.partIndex));
    EXPECT_EQ(l.store->_collectedBonusPartIndexes.size(), 1u);
    ASSERT_EQ(r.board->Icons().size(), 1u);
    EXPECT_EQ(r.board->IconSprites()[0], l.catalogue->SkinParts()[1].GetPartByIndex(part.partIndex).sprite);
    l.Frames(1);
    EXPECT_FALSE(bonus.Pieces()[0]);
    // Long enough for the icon to finish its flight to the background.
    l.Seconds(0.6f);
    ASSERT_TRUE(r.board->Icons()[0]);
    EXPECT_NEAR(engine::math::Distance(r.board->Icons()[0]->transform().position(), r.backgrounds[0]->transform().position()), 0, 1e-4);
    // Going on makes the piece the player's and wears it.
    l.store->ConfirmBonusSkins();
    EXPECT_TRUE(l.store->IsSkinOpen(part.skinIndex, part.partIndex));
    // The entry holds the number of the skin worn on that part, so 1 means skin 1.
    EXPECT_EQ(l.store->SelectedSkin().selectedParts[static_cast<std::size_t>(part.partIndex)], 1);
}

TEST(BonusLevelTest, ALossTakesEveryPieceOfTheAttemptBack) {
    Level l(3, "Bonus 1");
    BonusRig r = MakeRig(3);
    auto& bonus = AddSetup<BonusLevel>(r);
    l.Frames(1);
    std::vector<PartInfo> taken;
    for (const auto& p : bonus.Pieces()) {
        auto* piece = p->GetComponent<CollectablePart>();
        taken.push_back(piece->Part());
        // No frame runs inside this loop, so the collected pieces are still alive while the list
        // is walked.
        piece->OnTriggerEnter(BodyPart());
    }
    l.store->ResetBonusSkins();
    for (const PartInfo& part : taken) {
        EXPECT_FALSE(l.store->IsSkinOpen(part.skinIndex, part.partIndex));
        // Zero is what the slot held before the attempt: taking a piece back also takes it off the
        // player.
        EXPECT_EQ(l.store->SelectedSkin().selectedParts[static_cast<std::size_t>(part.partIndex)], 0);
    }
}

TEST(BonusLevelTest, TheInstanceReadsEmptyOnceTheSceneIsGone) {
    Level l(3, "Bonus 1");
    BonusRig r = MakeRig(0);
    AddSetup<BonusLevel>(r);
    ASSERT_TRUE(BonusLevel::Instance);
    l.engine->SetBuildList({{"Level 4", [] {}}});
    // Loading the empty scene destroys the set-up. The instance then has to read empty rather than
    // point at a destroyed component.
    l.engine->LoadSceneNow(0);
    EXPECT_FALSE(BonusLevel::Instance);
}

TEST(BonusLevelTest, ABoardWithoutTheSkinsBackgroundLogsAndItsIconsStayPut) {
    Level l(3, "Bonus 1");
    BonusRig r = MakeRig(0);
    // There is no set-up in this test; the board is driven directly with a skin number beyond its
    // nine backgrounds.
    r.board->SetSkin(10);
    EXPECT_TRUE(l.log.Has("Try to out of range of array"));
    r.board->CollectPart(kTorso);
    ASSERT_EQ(r.board->Icons().size(), 1u);
    EXPECT_EQ(r.board->IconSprites()[0], "");
    const engine::Vector3 start = r.board->Icons()[0]->transform().position();
    EXPECT_EQ(start, r.collectUI->transform().parent()->position());
    // The same wait in which an icon with a background completes its flight, so standing still
    // here means that no flight was started.
    l.Seconds(0.6f);
    EXPECT_EQ(r.board->Icons()[0]->transform().position(), start);
}

TEST(BonusLevelTest, TheFixedVariantPlacesSkinSevenInOrderAtThePlacesRotations) {
    Level l(9, "Bonus Video");
    // Any value other than the one for skin 7 would do: it shows that the variant neither reads
    // the stored skin nor moves it on.
    l.store->SetBonusSkin(3);
    BonusRig r = MakeRig(11);
    auto& video = AddSetup<BonusVideoLevel>(r);
    l.Frames(1);
    EXPECT_FALSE(BonusLevel::Instance);
    EXPECT_EQ(l.store->BonusSkin(), 3);
    EXPECT_EQ(r.board->SkinId(), 7);
    EXPECT_TRUE(r.backgrounds[6]->activeSelf());
    // Compared without sorting, since this variant does not shuffle.
    EXPECT_EQ(PlacedParts(video.Pieces()), BonusVideoLevel::PieceOrder());
    const auto& first = video.Pieces()[0];
    EXPECT_EQ(first->GetComponent<CollectablePart>()->Part().skinIndex, 7);
}
