// A physics obstacle moves once hit; only the first hit vibrates.
#include "characters/CharacterTestSupport.h"
#include "content/course/CoursePrefabs.h"
#include "level_objects/PhysicObstacl.h"

namespace {

TEST(PhysicObstaclTest, FirstHitFreesItAndVibratesOnce) {
    chartest::Level level;
    engine::GameObject& crate = content::MakePhysicObstacle({0, 0, 0}, {1, 1, 1});
    level.Frames(1);
    auto* body = crate.GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    // The handler is called directly with an empty collision, so the release cannot depend on what
    // did the hitting.
    crate.GetComponent<game::PhysicObstacl>()->OnCollisionEnter(engine::Collision{});
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(level.haptics->successes(), 1);
    // Letting engine time pass 1 separates the second hit clearly from the first, and also gives
    // the freed body time to drop below -1 for the last check.
    level.RunUntil([] { return engine::Time::time() > 1; }, 2);
    crate.GetComponent<game::PhysicObstacl>()->OnCollisionEnter(engine::Collision{});
    EXPECT_EQ(level.haptics->successes(), 1);
    // Free, it falls.
    EXPECT_LT(crate.transform().position().y, -1);
}

}  // namespace
