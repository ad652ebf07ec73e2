// The weapons panel: locks by level, selecting by browsing, buying, the preview beside the character
// and the launch with the chosen tool.
#include <gtest/gtest.h>

#include "../flow/LevelUIFixture.h"
#include "shop/RefusedFlash.h"
#include "shop/WeaponsPanel.h"

using namespace game;

class WeaponsPanelTest : public leveltest::LevelUIFixture {
protected:
    void OpenWeapons(int level, int money) {
        StoreLevel(level, level, money);
        Open(level);
        Press(panels.weaponsButton);
        weapons = panels.weapons;
        ASSERT_TRUE(weapons->gameObject().activeInHierarchy());
    }
    std::string Shown(const engine::Ref<engine::Text>& t) const {
        return t && t->gameObject().activeInHierarchy() ? t->text : "<hidden>";
    }
    // The template name of the tool standing beside the character.
    std::string Preview() const {
        engine::Animator* tool = panels.pushPanel->SelectedWeapon();
        return tool ? tool->gameObject().name() : "<none>";
    }
    std::string ToolName(int index) const {
        return panels.pushPanel->_weapon[static_cast<std::size_t>(index)]->gameObject().name() + "(Clone)";
    }
    WeaponsPanel* weapons = nullptr;
};

TEST_F(WeaponsPanelTest, ToolsUnlockEveryFourLevelsAndALockedToolCannotBeBought) {
    OpenWeapons(7, 5000);
    weapons->SeeSkin(1);
    EXPECT_FALSE(weapons->_closedPanel->activeSelf());
    EXPECT_EQ(Shown(weapons->_price), std::to_string(weapons->_prices[1]));
    weapons->SeeSkin(2);
    EXPECT_TRUE(weapons->_closedPanel->activeSelf());
    EXPECT_EQ(weapons->_openLevel->text, "8");
    weapons->SeeSkin(2);  // the press on the tool in view
    EXPECT_FALSE(store->IsWeaponOpen(2));
    EXPECT_EQ(store->Money(), 5000);
}

TEST_F(WeaponsPanelTest, BrowsingSelectsOwnedToolsAndAPressOnTheToolInViewBuysIt) {
    OpenWeapons(8, 0);
    store->SetMoney(weapons->_prices[1]);
    EXPECT_EQ(Shown(weapons->_status), "USED");
    // Not enough coins: nothing changes but the flashing balance.
    weapons->SeeSkin(2);
    store->SetMoney(weapons->_prices[2] - 1);
    Press(&weapons->_weaponBackground->gameObject());
    EXPECT_FALSE(store->IsWeaponOpen(2));
    EXPECT_EQ(weapons->_moneyText->GetComponent<RefusedFlash>()->Plays(), 1);
    // Enough: bought, selected, shown as used.
    store->SetMoney(weapons->_prices[2]);
    Press(&weapons->_weaponBackground->gameObject());
    EXPECT_TRUE(store->IsWeaponOpen(2));
    EXPECT_EQ(store->Money(), 0);
    EXPECT_EQ(store->SelectedWeapon(), 2);
    EXPECT_EQ(Shown(weapons->_status), "USED");
    // Back to the glove: owned, so it is selected on sight; an unowned tool in view changes nothing.
    weapons->NextSkin(-1);
    weapons->NextSkin(-1);
    EXPECT_EQ(store->SelectedWeapon(), 0);
    EXPECT_EQ(Shown(weapons->_status), "USED");
    weapons->NextSkin(1);
    EXPECT_EQ(store->SelectedWeapon(), 0);
    EXPECT_EQ(Shown(weapons->_price), std::to_string(weapons->_prices[1]));
}

TEST_F(WeaponsPanelTest, TheToolInViewStandsBesideTheCharacterAndTheLaunchUsesTheSelectedOne) {
    options.autoPush = true;
    OpenWeapons(8, 0);
    EXPECT_EQ(Preview(), ToolName(0));
    weapons->SeeSkin(3);  // not owned: shown while in view
    Frames(1);
    EXPECT_EQ(Preview(), ToolName(3));
    EXPECT_EQ(engine::FindObjectsOfType<StartPosition>().size(), 1u);
    store->OpenWeapon(1);
    weapons->SeeSkin(1);  // owned: selected on sight
    Press(panels.weaponsBackButton);
    EXPECT_FALSE(weapons->gameObject().activeInHierarchy());
    EXPECT_TRUE(panels.pushPanelObject->activeInHierarchy());
    EXPECT_EQ(Preview(), ToolName(1));
    EXPECT_EQ(store->SelectedWeapon(), 1);

    Press(panels.startButton);
    Press(panels.pushButton);
    ASSERT_TRUE(RunUntil([&] { return panels.pushPanel->SelectedWeapon() != nullptr &&
                                      panels.pushPanel->SelectedWeapon()->isActiveAndEnabled(); }, 5));
    EXPECT_EQ(Preview(), ToolName(1));
}
