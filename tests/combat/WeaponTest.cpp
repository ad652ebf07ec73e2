// The weapon frame: the target search and its fall-speed gate, the approach with both characters
// frozen, the shared cut-scene frame of a kind, and the ends an approach can meet.
#include "CombatTestSupport.h"
#include "characters/PartOfBody.h"
#include "content/course/CoursePrefabs.h"
#include "platform/render/Animator.h"

namespace {

using chartest::Level;
using combattest::TestBlade;
using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;

class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestBlade::Reset();
        subscription = game::Weapon::PlayerWeaponActivated.Subscribe([this] {
            ++activations;
            activationTime = engine::Time::time();
        });
    }
    void TearDown() override { game::Weapon::PlayerWeaponActivated.Unsubscribe(subscription); }

    // A player at `feet` carrying the test kind; falling when `fall`.
    game::Player& ArmedPlayer(const Vector3& feet, bool fall = true, float triggerRange = 1, float speed = 10) {
        player = &chartest::SpawnPlayer(feet);
        rig = content::BuildCombatRig(player);
        TestBlade& templ = combattest::RegisterTestWeapon(*player, Weapons::Katana);
        templ._triggerRange = triggerRange;
        templ._speedDistance = speed;
        level.Frames(1);
        if (fall) player->Push();
        player->EquipWeapon(Weapons::Katana);
        weapon = player->_weaponEquipper->FirstWeapon();
        return *player;
    }
    bool Approaching() const { return weapon && weapon->IsApproaching(); }

    Level level;
    game::Player* player = nullptr;
    game::Weapon* weapon = nullptr;
    content::CombatRig rig;
    int activations = 0;
    int subscription = 0;
    float activationTime = -1;
};

TEST_F(WeaponTest, AFallingPlayerFliesAtTheEnemyUnderItsCameraAndTheCutSceneEndsAtNormalSpeed) {
    game::Enemy& enemy = combattest::SpawnEnemy({0, 0, 0});
    engine::Ref<game::Enemy> enemyRef(&enemy);
    ArmedPlayer({0.5f, 8, 0});
    engine::Ref<game::Weapon> held(weapon);
    ASSERT_TRUE(held);
    EXPECT_EQ(player->Animator()->GetInteger("state"), 2);
    EXPECT_EQ(player->Animator()->GetInteger("Weapon"), static_cast<int>(Weapons::Katana));

    bool frozenTogether = false, cameraUp = false;
    level.RunUntil(
        [&] {
            if (Approaching()) {
                frozenTogether = player->IsFrozen() && enemyRef && enemyRef->IsFrozen();
                cameraUp = rig.weaponCamera->Current() != nullptr &&
                           rig.weaponCamera->Current()->priority == game::WeaponCamera::kRaisedPriority;
            }
            return TestBlade::hits > 0;
        },
        4);
    ASSERT_EQ(TestBlade::hits, 1);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(frozenTogether);
    EXPECT_TRUE(cameraUp);
    EXPECT_FLOAT_EQ(TestBlade::hitTimeScale, 0.7f);
    EXPECT_FALSE(weapon->Target()->IsEnabled);
    // The held enemy rides with the player, made ready to be cut.
    ASSERT_TRUE(enemyRef);
    EXPECT_EQ(enemyRef->transform().parent(), &player->transform());
    level.Frames(2);
    EXPECT_TRUE(enemyRef->IsPrepared());
    EXPECT_EQ(enemyRef->Animator()->GetInteger("state"), 3);

    level.RunUntil([&] { return !held; }, 3);
    EXPECT_FALSE(held);
    EXPECT_FALSE(enemyRef);  // the test kind blew it apart and removed it
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(rig.weaponCamera->Current(), nullptr);
    EXPECT_FALSE(player->IsUsingWeapon());
    EXPECT_FALSE(player->IsFrozen());
    EXPECT_FALSE(player->Animator()->enabled());  // a ragdoll again
    EXPECT_GE(TestBlade::destroys, 2);  // the kind's end reaches Destroy twice, harmlessly
    EXPECT_EQ(activations, 1);
}

TEST_F(WeaponTest, APlayerTooSlowWhenTheTargetIsFoundNeverAttacksThatWeapon) {
    combattest::SpawnEnemy({0, 0, 0});
    ArmedPlayer({0.5f, 0.5f, 0}, false);  // standing still in range: fall speed 0
    level.Frames(5);
    EXPECT_TRUE(weapon->HasTarget());
    EXPECT_TRUE(weapon->Target()->IsEnabled);
    player->Push();  // now it falls, still beside the enemy
    level.Frames(60);
    EXPECT_EQ(TestBlade::hits, 0);
    EXPECT_EQ(activations, 0);
}

TEST_F(WeaponTest, AnEnemyOnTheFarSideOfTheCourseIsNoTarget) {
    // The player stands in range on a slab just above the enemy: with the slab in the way the enemy
    // is not even stored as a target (without it, it would be, as in the test above).
    combattest::SpawnEnemy({0, 0, 0});
    content::MakeGroundSlab({0.5f, 2.6f, 0}, {3, 0.4f, 3}, {0, 0, 0});
    ArmedPlayer({0.5f, 2.8f, 0}, false);
    engine::Ref<game::Weapon> held(weapon);
    level.Frames(10);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Target(), nullptr);
    EXPECT_FALSE(held->HasTarget());
    EXPECT_EQ(activations, 0);
}

TEST_F(WeaponTest, ATriggerRangeBeyondTheStartingDistanceAttacksInTheStepTheApproachStarts) {
    combattest::SpawnEnemy({0, 0, 0});
    ArmedPlayer({0.5f, 6, 0}, true, 50);
    level.RunUntil([&] { return TestBlade::hits > 0; }, 3);
    ASSERT_EQ(TestBlade::hits, 1);
    EXPECT_FLOAT_EQ(TestBlade::hitTime, activationTime);
    EXPECT_FLOAT_EQ(TestBlade::hitTimeScale, 0.7f);
}

// What cuts an approach short: the player's death or the target's removal. Nothing frozen stays
// behind, the time scale is normal and nothing is attacked.
TEST_F(WeaponTest, AnApproachCutShortLeavesNothingFrozen) {
    for (bool death : {true, false}) {
        SCOPED_TRACE(death ? "the player dies" : "the enemy falls out of the level");
        TestBlade::Reset();
        game::Enemy& enemy = combattest::SpawnEnemy({0, 0, 0});
        engine::Ref<game::Enemy> enemyRef(&enemy);
        ArmedPlayer({0.5f, 6, 0}, true, 0.05f, 0.2f);  // a slow approach
        engine::Ref<game::Weapon> held(weapon);
        ASSERT_TRUE(level.RunUntil([&] { return Approaching(); }, 3));
        if (death)
            player->Die();
        else
            engine::Destroy(enemy.gameObject());
        level.Frames(10);
        EXPECT_FALSE(held);
        EXPECT_EQ(TestBlade::hits, 0);
        EXPECT_FALSE(player->IsFrozen());
        EXPECT_FALSE(player->Animator()->enabled());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        EXPECT_EQ(rig.weaponCamera->Current(), nullptr);
        if (death) {
            ASSERT_TRUE(enemyRef);
            EXPECT_FALSE(enemyRef->IsFrozen());
            EXPECT_TRUE(enemyRef->GetComponent<game::TargetPoint>()->IsEnabled);
            engine::Destroy(enemyRef->gameObject());
        }
        engine::Destroy(player->gameObject());
        level.Frames(1);
    }
}

// Subscriptions changed while the notification is raised: a call taking itself back runs to its
// end and is not heard again, one taken back by an earlier call is not called, and one made during
// the raise hears the next.
TEST(WeaponNotification, SubscriptionsChangedDuringARaiseTakeEffectAfterIt) {
    game::WeaponNotification n;
    std::vector<std::string> heard;
    int self = 0, later = 0, joined = 0;
    self = n.Subscribe([&] {
        n.Unsubscribe(self);
        heard.push_back("self");  // still running after taking itself back
    });
    n.Subscribe([&] {
        heard.push_back("second");
        n.Unsubscribe(later);
        if (!joined) joined = n.Subscribe([&] { heard.push_back("joined"); });
    });
    later = n.Subscribe([&] { heard.push_back("later"); });
    n.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "second"}));
    heard.clear();
    n.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "joined"}));
    n.Unsubscribe(joined);
    heard.clear();
    n.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
}

}  // namespace
