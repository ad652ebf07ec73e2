// The skin catalogue: its prices and priorities, its templates, and the skin lock rule.
#include <gtest/gtest.h>

#include "../rewards/RewardsTestSupport.h"
#include "save/BodyPartIndex.h"

using namespace game;

TEST(SkinCatalogueTest, TenSkinsWithTheCallersTemplatesAndNamedIcons) {
    // Declared before the catalogue so it is destroyed after it: the parts' prefab pointers refer
    // to templates created through this engine.
    engine::Engine e;
    int made = 0;
    std::vector<SkinParts> catalogue = MakeSkinCatalogue([&](int s, int p) {
        ++made;
        return &e.CreateTemplate("t" + std::to_string(s) + "_" + std::to_string(p));
    });
    ASSERT_EQ(catalogue.size(), 10u);
    // 10 skins of 15 parts each, so the callback runs once per slot; the names checked below show
    // each template landed in its own slot.
    EXPECT_EQ(made, 150);
    for (int s = 0; s < 10; ++s)
        for (int p = 0; p < 15; ++p)
            EXPECT_EQ(catalogue[s].GetPartByIndex(p).prefab->name(), "t" + std::to_string(s) + "_" + std::to_string(p));
    EXPECT_EQ(catalogue[1].GetPartByIndex(kTorso).sprite, "box_torso");
    EXPECT_EQ(catalogue[9].GetPartByIndex(kLeftForearm).sprite, "dino_leftFoream");
}

TEST(SkinCatalogueTest, TorsosAndHeadsAreCheapestAndFirstOfferedFeetAndHandsNeverAlone) {
    // Prices and priorities don't depend on templates, so no callback is passed.
    std::vector<SkinParts> catalogue = MakeSkinCatalogue(nullptr);
    for (int s = 0; s < 10; ++s) {
        const SkinParts& skin = catalogue[static_cast<std::size_t>(s)];
        for (int p = 0; p < 15; ++p) {
            const auto& part = skin.GetPartByIndex(p);
            // The continue keeps these zero entries away from the strict comparisons below, where
            // 0 > 0 would fail.
            if (s == 0 || IsFollowerPart(p)) {
                EXPECT_EQ(part.price, 0) << s << " " << p;
                EXPECT_EQ(part.priority, 0) << s << " " << p;
                continue;
            }
            EXPECT_GT(part.price, 0);
            EXPECT_GT(part.priority, 0);
            // Torso and head are left out because a strict comparison of either with itself would
            // fail.
            if (p != kTorso && p != kHead) {
                EXPECT_LT(skin.torso.price, part.price) << s << " " << p;
                EXPECT_GT(skin.head.priority, part.priority) << s << " " << p;
            }
            // Starts at 2 because skin 0 is all zeros, so skin 1 is already covered by the check
            // above zero.
            if (s >= 2) {
                EXPECT_GT(part.price, catalogue[static_cast<std::size_t>(s - 1)].GetPartByIndex(p).price);
            }
        }
    }
}

TEST(SkinCatalogueTest, SkinsUnlockEveryFiveLevelsUnlessComplete) {
    rewardstest::Level l(9);
    struct Case {
        int level, skin;
        bool locked;
    };
    // Skin s opens at level 5 * (s - 1): skin 3 at 10, skin 9 at 40, each tried one level below
    // and at the threshold.
    for (const Case& c : std::vector<Case>{{1, 0, false}, {1, 1, false}, {1, 2, true}, {9, 2, false}, {9, 3, true},
                                           {10, 3, false}, {39, 9, true}, {40, 9, false}}) {
        l.store->SetLevel(c.level);
        EXPECT_EQ(Shop::IsSkinLock(c.skin), c.locked) << c.level << " " << c.skin;
    }
    // By level alone skin 6 would need 5 * (6 - 1) = 25, so at level 1 only owning it can lift the
    // lock.
    l.store->SetLevel(1);
    l.Own(6);
    EXPECT_FALSE(Shop::IsSkinLock(6));
}

TEST(SkinCatalogueTest, TheCatalogueIsFoundOnTheInactiveShop) {
    rewardstest::Level l(1);
    EXPECT_EQ(Shop::Find(), l.catalogue);
    // Shows that the shop just found was inactive, so a lookup limited to active objects would
    // fail this test.
    EXPECT_FALSE(l.catalogue->gameObject().activeInHierarchy());
}
