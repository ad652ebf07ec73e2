// Keys and gamepad on the panels of the launch screen and the rewards: arrows (d-pad) move or
// browse, Enter (A) presses, Esc (B) goes back; the panel on top takes the keys.
#include <gtest/gtest.h>

#include "../flow/LevelUIFixture.h"
#include "platform/ui/KeyNavigation.h"
#include "save/BodyPartIndex.h"
#include "shop/Shop.h"
#include "shop/WeaponsPanel.h"

using namespace game;
using engine::KeyCode;

class PanelKeysTest : public leveltest::LevelUIFixture {
protected:
    void Key(KeyCode key) {
        engine::Input::InjectKeyPress(key);
        Frames(2);
    }
    bool Shown(engine::GameObject* o) const { return o && o->activeInHierarchy(); }
};

TEST_F(PanelKeysTest, TheShopIsBrowsedBoughtFromAndLeftWithKeys) {
    StoreLevel(2, 2, 1000);
    Open(2);
    EXPECT_EQ(engine::KeyNavigation::Current(), panels.pushPanelObject->GetComponent<engine::KeyNavigation>());
    Key(KeyCode::Return);  // the focus starts on the shop button
    ASSERT_TRUE(Shown(panels.shopPanel));
    EXPECT_EQ(store->Money(), 1000) << "the key that opened the shop bought nothing";
    Key(KeyCode::RightArrow);
    EXPECT_EQ(panels.shop->SeenSkin(), 1);
    Key(KeyCode::Return);  // the head, where the focus starts
    EXPECT_TRUE(store->IsSkinOpen(1, kHead));
    EXPECT_EQ(store->SelectedSkin().selectedParts[kHead], 1);
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);  // the torso, next in reading order
    EXPECT_TRUE(store->IsSkinOpen(1, kTorso));
    Key(KeyCode::Escape);
    EXPECT_FALSE(Shown(panels.shopPanel));
    EXPECT_TRUE(Shown(panels.pushPanelObject));
}

TEST_F(PanelKeysTest, TheToolsAndTheSettingsAnswerTheGamepad) {
    StoreLevel(4, 4, 1000);
    Open(4);
    Key(KeyCode::GamepadRight);  // shows the focus on the shop button
    Key(KeyCode::GamepadRight);  // over to the tools
    Key(KeyCode::GamepadA);
    ASSERT_TRUE(Shown(panels.weaponsPanel));
    Key(KeyCode::GamepadRight);
    EXPECT_EQ(panels.weapons->SeenWeapon(), 1);
    Key(KeyCode::GamepadA);  // the action button: bought and selected
    EXPECT_TRUE(store->IsWeaponOpen(1));
    EXPECT_EQ(store->SelectedWeapon(), 1);
    Key(KeyCode::GamepadB);
    EXPECT_FALSE(Shown(panels.weaponsPanel));

    Key(KeyCode::GamepadUp);  // the launch screen's focus shows again, on the shop button
    Key(KeyCode::GamepadUp);  // up to the settings button
    Key(KeyCode::GamepadA);
    ASSERT_TRUE(Shown(panels.settingsPanel));
    Key(KeyCode::GamepadB);
    EXPECT_FALSE(Shown(panels.settingsPanel));
    EXPECT_TRUE(Shown(panels.pushPanelObject));
}

TEST_F(PanelKeysTest, TheFinishPanelTakesTheKeysAndEnterGoesOn) {
    StoreLevel(2, 2, 0);
    Open(2);
    panels.ui->OpenFinishPanel();
    ASSERT_TRUE(RunUntil([&] { return Shown(panels.rewards.nextButton); }, 5));
    EXPECT_EQ(engine::KeyNavigation::Current(), panels.rewards.finishPanel->GetComponent<engine::KeyNavigation>());
    Key(KeyCode::Return);
    EXPECT_TRUE(panels.rewards.finishPanel->PayingOut() || panels.rewards.finishPanel->HandedOver());
}
