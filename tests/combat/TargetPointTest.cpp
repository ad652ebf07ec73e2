// The shared target search: five slots on the enemy layer, stale slots kept, the first result's
// target point (or null).
#include "CombatTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace {

using engine::Vector3;
using game::TargetPoint;

engine::GameObject& Point(const Vector3& at, bool withTargetPoint = true, int layer = TargetPoint::ENEMY_LAYER) {
    engine::GameObject& o = engine::GameObject::Create("Target");
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetIsTrigger(true);
    o.transform().SetLocalScale(Vector3(1.5f));
    if (withTargetPoint) o.AddComponent<TargetPoint>();
    return o;
}

TEST(TargetPointTest, FillsAtMostFiveSlotsOnTheEnemyLayerAndKeepsStaleOnes) {
    chartest::Level level;
    Point({0, 0, 3}, true, 0);  // in range, but not on the enemy layer
    EXPECT_FALSE(TargetPoint::FillBuffer({0, 0, 0}, 5));
    EXPECT_EQ(TargetPoint::BufferedCount(), 0);

    std::vector<engine::GameObject*> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(&Point({0.2f * i, 0, 1}));
    level.Frames(1);
    EXPECT_TRUE(TargetPoint::FillBuffer({0, 0, 0}, 2));
    EXPECT_EQ(TargetPoint::BufferedCount(), 5);
    TargetPoint* first = TargetPoint::GetFirst();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsEnabled);
    EXPECT_FLOAT_EQ(first->ColliderSize(), 0.4f * 1.5f);
    EXPECT_EQ(first->Position(), first->transform().position());

    // Nothing within reach: the count is 0 but slot 0 still holds the last find.
    EXPECT_FALSE(TargetPoint::FillBuffer({0, 50, 0}, 2));
    EXPECT_EQ(TargetPoint::BufferedCount(), 0);
    EXPECT_TRUE(TargetPoint::TargetAvailable());
    EXPECT_EQ(TargetPoint::GetFirst(), first);
    // A destroyed collider in a kept slot reads as empty.
    for (auto* o : seven) engine::Destroy(*o);
    level.Frames(1);
    EXPECT_FALSE(TargetPoint::TargetAvailable());
    EXPECT_EQ(TargetPoint::GetFirst(), nullptr);
}

TEST(TargetPointTest, AColliderWithoutATargetPointFirstGivesNoTargetAndTheWeaponKeepsSearching) {
    chartest::Level level;
    Point({0, 0, 1}, false);
    level.Frames(1);
    EXPECT_TRUE(TargetPoint::FillBuffer({0, 0, 0}, 2));
    EXPECT_TRUE(TargetPoint::TargetAvailable());
    EXPECT_EQ(TargetPoint::GetFirst(), nullptr);
}

}  // namespace
