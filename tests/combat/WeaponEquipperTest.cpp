// Equipping: templates by kind (a kind without one refused by name), one- and two-handed
// attachment, the hand-scale rule, taking the weapon off, and the level pickup.
#include "CombatTestSupport.h"
#include "combat/WeaponBonusPickUp.h"
#include "combat/WeaponPool.h"
#include "platform/engine/Layers.h"
#include "platform/physics/SphereCollider.h"
#include "shop/Shop.h"
#include "shop/SkinCatalogue.h"

namespace {

using chartest::Level;
using combattest::TestBlade;
using engine::Vector3;
using Part = game::Weapon::ConnectableParts;
using Weapons = game::WeaponEquipper::Weapons;

// Fixture for the equipping tests: a player at the origin that has lived one frame, and a shortcut
// to its equipper. The equipper pointer is borrowed from the player and is valid only while the
// player exists.
class WeaponEquipperTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = &chartest::SpawnPlayer({0, 0, 0});
        level.Frames(1);
        equipper = player->_weaponEquipper.get();
    }
    Level level;
    game::Player* player = nullptr;
    game::WeaponEquipper* equipper = nullptr;
};

TEST_F(WeaponEquipperTest, AKindWithoutATemplateIsRefusedByName) {
    // Capturing starts before the first equip, because the messages of all three refusals are
    // checked together at the end.
    chartest::LogCapture log;
    // Data without the shotgun's template (every kind of the game has one).
    equipper->_weaponPrefabs = std::make_shared<game::WeaponPrefabsData>(*equipper->_weaponPrefabs);
    // The equipper now holds its own copy of the data, so clearing the shotgun here leaves the
    // shared templates alone.
    equipper->_weaponPrefabs->Set(Weapons::Shotgun, nullptr);
    // Three ways to lack a template: an entry cleared above, the None kind, and a number without a
    // name, which the log prints as 12.
    for (Weapons kind : {Weapons::Shotgun, Weapons::None, static_cast<Weapons>(12)}) {
        player->EquipWeapon(kind);
        // The refused kind is still recorded as the current one, so only HasWeapon tells whether
        // something is held.
        EXPECT_EQ(equipper->CurrentWeapon(), kind);
        EXPECT_FALSE(equipper->HasWeapon());
        EXPECT_FALSE(player->IsUsingWeapon());
        EXPECT_FLOAT_EQ(player->CurrentMaxFallSpeed(), 20);
    }
    EXPECT_TRUE(log.Has("Weapon kind Shotgun has no weapon template"));
    EXPECT_TRUE(log.Has("Weapon kind None has no weapon template"));
    EXPECT_TRUE(log.Has("Weapon kind 12 has no weapon template"));
}

TEST_F(WeaponEquipperTest, TwoHandedKindsMakeAVisualCopyInTheRightHandAndBothGoTogether) {
    combattest::RegisterTestWeapon(*player, Weapons::Saw, true);
    player->EquipWeapon(Weapons::Saw);
    level.Frames(1);
    // Both references read false once their objects are destroyed, which is how the end of the
    // test sees that the pair went together.
    engine::Ref<game::Weapon> first(equipper->FirstWeapon());
    engine::Ref<engine::GameObject> second(equipper->SecondWeapon());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->transform().parent(), player->_leftHandWeaponParent.get());
    EXPECT_EQ(second->transform().parent(), player->_rightHandWeaponParent.get());
    EXPECT_EQ(second->GetComponent<game::Weapon>(), nullptr);  // only the left-hand one attacks
    player->RemoveWeapon();
    level.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(WeaponEquipperTest, PlacementAndScaleByTheHandWorn) {
    // The left hand wears a skin whose weapons are half as big again.
    engine::GameObject& shop = engine::GameObject::Create("Shop");
    auto& catalogue = shop.AddComponent<game::Shop>();
    // Three entries make index 2 valid, the skin the left hand wears below.
    catalogue._prices.resize(3);
    catalogue._prices[2].weaponScale = 1.5f;
    auto& worn = level.store->SelectedSkin().selectedParts;
    worn.resize(15);
    // Part 11 is the left hand. Its skin number picks the catalogue entry, so 2 leads to the 1.5
    // set above.
    worn[11] = 2;
    struct Case {
        Part part;
        bool shouldScale;
        engine::Transform* parent;
        Vector3 position, euler;
        float scale;
    };
    // The two hands get different offsets and angles, so a mix-up of the template's fields shows
    // in the checks.
    const Vector3 right(0.1f, 0.2f, 0.3f), rightEuler(0, 0, 90), left(-0.1f, -0.2f, -0.3f), leftEuler(0, 45, 0);
    // The left hand with scaling allowed gives 2 * 1.5 = 3, and 2 without it. The centre case
    // takes the right hand's position but the left hand's rotation, and hangs on the player's own
    // transform.
    const Case cases[] = {
        {Part::LeftHand, true, player->_leftHandWeaponParent.get(), left, leftEuler, 3},
        {Part::LeftHand, false, player->_leftHandWeaponParent.get(), left, leftEuler, 2},
        {Part::RightHand, true, player->_rightHandWeaponParent.get(), right, rightEuler, 2},  // a plain right hand
        {Part::Center, true, &player->transform(), right, leftEuler, 2},                      // never scaled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.part));
        // Registered afresh for each case. The fields must be filled in before EquipWeapon, which
        // places the weapon by them.
        TestBlade& templ = combattest::RegisterTestWeapon(*player, Weapons::Katana, false, c.part);
        templ._shouldScale = c.shouldScale;
        templ._rightHandLocalPosition = right;
        templ._rightHandLocalRotation = rightEuler;
        templ._leftHandLocalPosition = left;
        templ._leftHandLocalRotation = leftEuler;
        // Local x scale 2 once parented (the hands' own scale is undone by the parenting).
        templ.transform().SetLocalScale(Vector3(2) * c.parent->lossyScale());
        player->EquipWeapon(Weapons::Katana);
        game::Weapon* w = equipper->FirstWeapon();
        // Stops the test here on a null weapon, before the lines below dereference it.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->transform().parent(), c.parent);
        EXPECT_NEAR(glm::length(w->transform().localPosition() - c.position), 0, 1e-4);
        EXPECT_NEAR(glm::length(w->transform().localEulerAngles() - c.euler), 0, 1e-3);
        EXPECT_NEAR(w->transform().localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(w->transform().localScale().z, c.scale, 1e-4);
        // The weapon is taken off and a frame run, so the next case starts with empty hands.
        player->RemoveWeapon();
        level.Frames(1);
    }
}

TEST_F(WeaponEquipperTest, APickupGivesItsWeaponOnceToThePlayerOnlyAndASecondReplacesTheFirst) {
    combattest::RegisterTestWeapon(*player, Weapons::Katana);
    combattest::RegisterTestWeapon(*player, Weapons::Nunchucks);
    // Builds a pickup of the given kind. The tests call its trigger handler themselves, so where
    // it lies does not matter.
    auto pickup = [](Weapons kind) -> game::WeaponBonusPickUp& {
        engine::GameObject& o = engine::GameObject::Create("WeaponPickup");
        o.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
        auto& p = o.AddComponent<game::WeaponBonusPickUp>();
        p._weaponType = kind;
        return p;
    };
    engine::GameObject& stranger = engine::GameObject::Create("Crate");
    auto& strangerCollider = stranger.AddComponent<engine::SphereCollider>();
    // A collider on a body part, not on the player's root: the pickup has to find the player from
    // there.
    engine::Collider& hand = *chartest::Parts(*player)[11]->GetComponent<engine::Collider>();

    game::WeaponBonusPickUp& katana = pickup(Weapons::Katana);
    engine::Ref<game::WeaponBonusPickUp> katanaRef(&katana);
    katana.OnTriggerEnter(strangerCollider);
    // A stranger's touch must not use the pickup up, or the player could no longer take it.
    EXPECT_TRUE(katana._isActive);
    EXPECT_FALSE(equipper->HasWeapon());
    katana.OnTriggerEnter(hand);
    katana.OnTriggerEnter(hand);  // the same pickup again in the frame: given once
    // Refers to the katana in hand, so the test can see it destroyed when the nunchucks take its
    // place.
    engine::Ref<game::Weapon> first(equipper->FirstWeapon());
    EXPECT_EQ(equipper->CurrentWeapon(), Weapons::Katana);
    ASSERT_TRUE(first);

    game::WeaponBonusPickUp& nunchucks = pickup(Weapons::Nunchucks);
    // Nothing removes the katana first: equipping over a held weapon has to do that itself.
    nunchucks.OnTriggerEnter(hand);
    level.Frames(1);
    EXPECT_FALSE(katanaRef);
    EXPECT_FALSE(first);
    ASSERT_TRUE(equipper->HasWeapon());
    EXPECT_EQ(equipper->FirstWeapon()->WeaponType(), Weapons::Nunchucks);
    EXPECT_TRUE(player->IsUsingWeapon());
}

// The level's weapon pool holds one copy per pickup (two for a two-handed kind), made asleep on its
// first frame; equipping takes them, and a kind used up (or never declared) is made on the spot.
TEST(WeaponPool, PreparesACopyPerPickupAndEquippingTakesThemBeforeMakingAny) {
    Level level;
    game::Player* player = &chartest::SpawnPlayer({0, 0, 0});
    game::WeaponEquipper* equipper = player->_weaponEquipper.get();
    game::Weapon& katana = combattest::RegisterTestWeapon(*player, Weapons::Katana);
    game::Weapon& saw = combattest::RegisterTestWeapon(*player, Weapons::Saw, true);
    // Two katana pickups ask for 2 copies and the one saw pickup for 2, as the saw is two-handed:
    // 4 in all. The pickups must exist before the pool's first frame, when the copies are made.
    for (Weapons kind : {Weapons::Katana, Weapons::Katana, Weapons::Saw})
        engine::GameObject::Create("WeaponPickup").AddComponent<game::WeaponBonusPickUp>()._weaponType = kind;
    auto& pool = engine::GameObject::Create("WeaponPool").AddComponent<game::WeaponPool>();
    // Clears the shared counters, so the sum checked below shows that making the copies neither
    // hit nor destroyed anything.
    TestBlade::Reset();
    level.Frames(1);
    EXPECT_EQ(pool.Waiting(katana), 2);
    EXPECT_EQ(pool.Waiting(saw), 2);
    EXPECT_EQ(TestBlade::hits + TestBlade::destroys, 0);
    const auto waiting = engine::FindObjectsOfType<TestBlade>();
    // The two registered templates carry a TestBlade too, but the search does not return them.
    EXPECT_EQ(waiting.size(), 4u);
    for (TestBlade* blade : waiting) {
        EXPECT_FALSE(blade->enabled()) << "a waiting copy does nothing";
        EXPECT_EQ(blade->gameObject().layer(), engine::Layers::Parked);
    }

    player->EquipWeapon(Weapons::Saw);
    // One two-handed equip takes both saw copies, 2 - 2 = 0.
    EXPECT_EQ(pool.Waiting(saw), 0);
    ASSERT_TRUE(equipper->SecondWeapon());
    EXPECT_EQ(equipper->FirstWeapon()->transform().parent(), player->_leftHandWeaponParent.get());
    EXPECT_EQ(equipper->SecondWeapon()->transform().parent(), player->_rightHandWeaponParent.get());
    EXPECT_TRUE(equipper->FirstWeapon()->enabled());
    // A copy taken from the pool must leave the parked layer and get its template's layer back.
    EXPECT_EQ(equipper->FirstWeapon()->gameObject().layer(), saw.gameObject().layer());
    // The first two rounds take the waiting katanas, leaving 1 and then 0. The third finds none
    // and has one made on the spot, so the expected count stays at 0.
    for (int i = 0; i < 3; ++i) {
        player->EquipWeapon(Weapons::Katana);
        level.Frames(1);
        ASSERT_TRUE(equipper->HasWeapon()) << "equip " << i;
        EXPECT_EQ(equipper->FirstWeapon()->transform().parent(), player->_leftHandWeaponParent.get());
        EXPECT_EQ(pool.Waiting(katana), std::max(1 - i, 0));
    }
    player->RemoveWeapon();
    level.Frames(1);
    EXPECT_FALSE(equipper->HasWeapon());
    // Zero also shows that used copies do not go back to the pool to wait again.
    EXPECT_EQ(engine::FindObjectsOfType<TestBlade>().size(), 0u) << "used copies go as fresh ones do";
}

}  // namespace
