// The skin shop in a level scene: locks, buying and wearing, browsing by arrows, icons and swipes,
// the preview, and leaving.
#include <gtest/gtest.h>

#include <set>

#include "../flow/LevelUIFixture.h"
#include "characters/PartsManager.h"
#include "content/characters/CharacterModels.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/render/Screen.h"
#include "rewards/EulerRotater.h"
#include "save/BodyPartIndex.h"
#include "save/SaveLoad.h"
#include "shop/PartOnShop.h"
#include "shop/SkinCatalogue.h"
#include "shop/ElementsSlider.h"
#include "shop/RefusedFlash.h"
#include "shop/Shop.h"

using namespace game;

// Opens the shop over a level scene and gives the tests short ways to act on it and read it.
// OpenShop has to run first, because it sets `shop`, which Button and the tests use. A test then
// picks a skin with SeeSkin and buys or wears a piece with SelectSkinPart, or does the same
// through real presses and swipes. Results are read from the store, the labels and the character.
class ShopTest : public leveltest::LevelUIFixture {
protected:
    // Level `level` with `money` coins, the shop open.
    void OpenShop(int level, int money) {
        StoreLevel(level, level, money);
        // Levels above 40 open scene 1 while the store keeps the real number, so a test can have
        // level 45's unlocks without a scene of its own.
        Open(level <= 40 ? level : 1);
        Press(panels.shopButton);
        shop = panels.shop;
        ASSERT_TRUE(shop->gameObject().activeInHierarchy());
    }
    // Looks the button up by its part index, not by its place in the list; null if no button has
    // that part.
    PartOnShop* Button(int part) const {
        for (auto& p : shop->_parts)
            if (p && p->_partIndex == part) return p.get();
        return nullptr;
    }
    std::string Label(const engine::Ref<engine::Text>& t) const {
        // A missing or inactive text gives "<hidden>", so a leftover price or status that is not
        // on the screen cannot pass for a visible one.
        return t && t->gameObject().activeInHierarchy() ? t->text : "<hidden>";
    }
    int Worn(int part) const { return store->SelectedSkin().selectedParts[static_cast<std::size_t>(part)]; }
    // Press, halfway move and release each get a frame of their own, so the drag is seen as a
    // movement and not as a single jump.
    void Swipe(const engine::Vector2& from, const engine::Vector2& to) {
        engine::Input::InjectPointerDown(from);
        Frames(1);
        engine::Input::InjectPointerMove((from + to) * 0.5f);
        Frames(1);
        engine::Input::InjectPointerUp(to);
        Frames(2);
    }
    Shop* shop = nullptr;
};

namespace {

// The names of the skin pieces drawn below `o`.
std::multiset<std::string> DrawnPieces(const engine::GameObject& o) {
    // A multiset ignores order but keeps duplicates, so a piece drawn twice makes two characters
    // differ.
    std::multiset<std::string> names;
    for (auto* piece : o.GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        if (piece->isActiveAndEnabled()) names.insert(piece->gameObject().name());
    return names;
}

}  // namespace

TEST_F(ShopTest, SkinsUnlockWithTheLevelAndALockedSkinShowsItsLevelAndTakesNoPress) {
    // One level short of skin 3, which opens at 10, so skins 2 and 3 lie on either side of the
    // limit.
    OpenShop(9, 5000);
    shop->SeeSkin(2);
    EXPECT_FALSE(panels.shop->_lockPanel->activeSelf());
    shop->SeeSkin(3);
    EXPECT_TRUE(panels.shop->_lockPanel->activeSelf());
    EXPECT_EQ(shop->_lockPanelLevelText->text, "10");
    // The lock badge of skin 2 is gone; skin 3 keeps its badge.
    EXPECT_FALSE(shop->_skinsIcons[2]->transform().children().front()->gameObject().activeSelf());
    EXPECT_TRUE(shop->_skinsIcons[3]->transform().children().front()->gameObject().activeSelf());
    EXPECT_FALSE(Button(kTorso)->GetComponent<engine::Button>()->interactable);
    shop->SelectSkinPart(kTorso);  // a key or a script gets no further than a finger
    EXPECT_FALSE(store->IsSkinOpen(3, kTorso));
    EXPECT_EQ(store->Money(), 5000);

    store->SetLevel(10);
    // Seeing the skin again makes the shop check the lock against the new level.
    shop->SeeSkin(3);
    EXPECT_FALSE(panels.shop->_lockPanel->activeSelf());
    shop->SelectSkinPart(kTorso);
    EXPECT_TRUE(store->IsSkinOpen(3, kTorso));
}

TEST_F(ShopTest, BuyingTakesTheExactPriceWearsThePieceSavesAndRefusesWhatTheCoinsCannotPay) {
    // Prices come from the catalogue, so the test follows a price change as long as the calf costs
    // more than the torso: the refusal below is tried with exactly the torso's price in hand.
    const int torso = CataloguePrice(1, kTorso), calf = CataloguePrice(1, kLeftCalf);
    OpenShop(2, torso);
    shop->SeeSkin(1);
    EXPECT_EQ(Label(Button(kTorso)->_price), std::to_string(torso));
    EXPECT_EQ(Label(Button(kTorso)->_status), "<hidden>");

    // Short of coins: nothing changes, the balance flashes.
    shop->SelectSkinPart(kLeftCalf);
    EXPECT_FALSE(store->IsSkinOpen(1, kLeftCalf));
    EXPECT_EQ(Worn(kLeftCalf), 0);
    EXPECT_EQ(store->Money(), torso);
    // The refusal is counted by the shop and played once on the balance text, so both are checked.
    EXPECT_EQ(shop->Refusals(), 1);
    EXPECT_EQ(shop->_moneyText->GetComponent<RefusedFlash>()->Plays(), 1);

    // Exactly the price: 0 coins left, owned, worn (the torso alone), saved, and shown as worn.
    shop->SelectSkinPart(kTorso);
    EXPECT_EQ(store->Money(), 0);
    EXPECT_TRUE(store->IsSkinOpen(1, kTorso));
    EXPECT_EQ(Worn(kTorso), 1);
    EXPECT_EQ(Worn(kPelvis), 0);
    EXPECT_EQ(Worn(kHead), 0);
    EXPECT_EQ(Label(Button(kTorso)->_status), "USED");
    EXPECT_EQ(Label(Button(kTorso)->_price), "<hidden>");
    EXPECT_EQ(shop->_moneyText->text, "0");
    // Reading the save back from storage shows that the purchase was written at once, not just
    // held in memory.
    ASSERT_TRUE(SaveLoad::Load());
    EXPECT_EQ(SaveLoad::SavedGame->money, 0);
    EXPECT_TRUE(SaveLoad::SavedGame->skins[1].parts[kTorso]);
    EXPECT_EQ(SaveLoad::SavedGame->selectedSkin.selectedParts[kTorso], 1);

    // An owned piece costs nothing again: wearing the dummy torso only changes the selection.
    store->SetMoney(calf);
    shop->SeeSkin(0);
    shop->SelectSkinPart(kTorso);
    EXPECT_EQ(Worn(kTorso), 0);
    EXPECT_EQ(store->Money(), calf);
    shop->SeeSkin(1);
    // The torso of skin 1 is still owned but the dummy's is worn now, so the label goes from USED
    // to WEAR.
    EXPECT_EQ(Label(Button(kTorso)->_status), "WEAR");

    // A calf brings its foot.
    shop->SelectSkinPart(kLeftCalf);
    EXPECT_EQ(Worn(kLeftCalf), 1);
    EXPECT_EQ(Worn(kLeftFoot), 1);
    // Only the foot on the calf's own side comes along.
    EXPECT_EQ(Worn(kRightFoot), 0);
}

TEST_F(ShopTest, APressOnAPieceButtonBuysAndTheCharacterWearsIt) {
    OpenShop(2, 10000);
    // The icon press has to come first, because a piece button sells from the skin in view.
    Press(&shop->_skinsIcons[1]->gameObject());
    EXPECT_EQ(shop->SeenSkin(), 1);
    Press(&Button(kHead)->gameObject());
    EXPECT_TRUE(store->IsSkinOpen(1, kHead));
    // The character is read as well as the store, since a purchase must reach the model in the
    // scene.
    EXPECT_EQ(player->PartsManager()->_skin.head, SkinName::box);
}

TEST_F(ShopTest, ArrowsStopAtTheEndsAndOnlyAFlatSwipeBrowses) {
    OpenShop(45, 0);
    const auto& slider = *shop->GetComponent<ElementsSlider>();
    shop->SeeSkin(0);
    EXPECT_FALSE(slider._left->interactable);
    EXPECT_TRUE(slider._right->interactable);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const engine::Vector2 middle{w * 0.5f, h * 0.5f};
    struct Case {
        engine::Vector2 move;
        int seen;  // from skin 0
    };
    // A flat drag to the left over 40% of the width goes to skin 1. The same drag rising by 30% is
    // too steep, 3 pixels are too short, and a drag to the right has no skin before 0 to go to.
    for (const Case& c : {Case{{-0.4f * w, 0}, 1}, Case{{-0.4f * w, 0.3f * w}, 0}, Case{{0, 0}, 0},
                          Case{{0.4f * w, 0}, 0}, Case{{-3, 0}, 0}}) {
        // Each case starts from skin 0 again, or a successful swipe would shift the next one's
        // starting point.
        shop->SeeSkin(0);
        Swipe(middle, middle + c.move);
        EXPECT_EQ(shop->SeenSkin(), c.seen) << c.move.x << " " << c.move.y;
    }
    const int last = shop->IconCount() - 1;
    shop->SeeSkin(last);
    EXPECT_TRUE(slider._left->interactable);
    EXPECT_FALSE(slider._right->interactable);
    Swipe(middle, middle + engine::Vector2(-0.4f * w, 0));  // past the last skin
    EXPECT_EQ(shop->SeenSkin(), last);
    // NextSkin stops at the end by itself, so the limit does not depend on the arrow being
    // disabled.
    shop->NextSkin(1);
    EXPECT_EQ(shop->SeenSkin(), last);
    // The row slides until the skin in view stands in the middle.
    Frames(120);
    // The row rests at one step per skin, so the last skin's place is the step times its index.
    // The frames above let it settle there before the comparison.
    EXPECT_FLOAT_EQ(slider._parent->anchoredPosition.x, slider._steep * static_cast<float>(last));
}

TEST_F(ShopTest, ThePreviewIsAStillTurningCopyOverThePanelAndGoesWithTheShop) {
    OpenShop(2, 0);
    Frames(3);
    engine::GameObject* preview = shop->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetComponent<EulerRotater>()->Speed(), engine::Vector3(0, 120, 0));
    // The copy must not fall or be dressed by a manager of its own, so it has neither rigidbodies
    // nor a PartsManager.
    EXPECT_TRUE(preview->GetComponentsInChildren<engine::Rigidbody>(true).empty());
    EXPECT_EQ(preview->GetComponentInChildren<PartsManager>(true), nullptr);
    for (engine::Transform* child : preview->transform().children())
        EXPECT_EQ(child->gameObject().layer(), engine::Layers::UI);
    const float before = preview->transform().localEulerAngles().y;
    Frames(10);
    // Only a change of angle is asked for, so the check does not depend on the frame length.
    EXPECT_NE(preview->transform().localEulerAngles().y, before);

    // Opening the level may have shown banners already, so the check is for one more than before
    // leaving.
    const int banners = ads->Count("ShowBanner");
    Press(panels.shopBackButton);
    EXPECT_FALSE(shop->gameObject().activeInHierarchy());
    EXPECT_TRUE(panels.pushPanelObject->activeInHierarchy());
    EXPECT_EQ(ads->Count("ShowBanner"), banners + 1);
    EXPECT_EQ(shop->Preview(), nullptr);
}

TEST_F(ShopTest, BrowsingAndBuyingShowTheModelsMadeAtTheLoadDressedAsTheCharacter) {
    OpenShop(2, 10000);
    Frames(3);
    engine::Ref<engine::GameObject> preview(shop->Preview());
    ASSERT_TRUE(preview);
    // The character in the scene is the reference: the preview must draw the same pieces before
    // and after the purchase.
    const engine::GameObject& ragdoll = player->PartsManager()->gameObject();
    EXPECT_EQ(DrawnPieces(*preview), DrawnPieces(ragdoll));
    engine::Ref<engine::GameObject> dummyHead(Button(kHead)->Model());
    ASSERT_TRUE(dummyHead);
    // Counted once the shop is set up, inactive objects included. The same number at the end means
    // that browsing and buying left no new objects behind.
    const std::size_t objects = engine::FindObjectsOfType<engine::Transform>(true).size();

    shop->SeeSkin(1);
    Frames(2);
    EXPECT_NE(Button(kHead)->Model(), dummyHead.get());
    // The old model is switched off, not destroyed, so that returning to skin 0 can show it again.
    EXPECT_FALSE(dummyHead->activeSelf());
    Press(&Button(kHead)->gameObject());
    Frames(2);
    // The same preview, now in the bought head; and nothing was made for either.
    EXPECT_EQ(shop->Preview(), preview.get());
    EXPECT_EQ(DrawnPieces(*preview), DrawnPieces(ragdoll));
    // Equal piece lists would also pass if neither figure had changed, so the bought head is
    // looked for by name, exactly once.
    EXPECT_EQ(DrawnPieces(*preview).count(content::SkinPieceObjectName(SkinName::box, kHead)), 1u);
    shop->SeeSkin(0);
    Frames(2);
    // The very same object comes back, not a new copy that looks alike.
    EXPECT_EQ(Button(kHead)->Model(), dummyHead.get());
    EXPECT_TRUE(dummyHead->activeInHierarchy());
    EXPECT_EQ(engine::FindObjectsOfType<engine::Transform>(true).size(), objects);
}
