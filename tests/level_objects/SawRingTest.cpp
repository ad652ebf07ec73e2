// Saw blades spin about the vertical axis, levelled whatever tilt the level gave them.
#include "characters/CharacterTestSupport.h"
#include "content/course/CoursePrefabs.h"
#include "level_objects/SawRing.h"
#include "platform/engine/Time.h"

namespace {

TEST(SawRingTest, BladesSpinLevelled) {
    chartest::Level level(false);
    engine::GameObject& o = content::MakeSawRing({0, 0, 0}, 2, 3, 720);
    auto* ring = o.GetComponent<game::SawRing>();
    ASSERT_EQ(ring->_saws.size(), 3u);
    engine::Transform& blade = *ring->_saws[0];
    blade.SetEulerAngles({25, 10, -15});
    // The tilt was set after the ring was built, so it is this frame that has to bring x and z
    // back to 0.
    level.Frames(1);
    engine::Vector3 e = blade.eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    const float yaw = e.y;
    level.Frames(3);
    // The added 360 covers a wrap: from 350 to 26 is -324, which becomes 36, the turn expected
    // from 720 degrees a second over three frames.
    float turned = std::fmod(blade.eulerAngles().y - yaw + 360, 360.0f);
    EXPECT_NEAR(turned, 720 * 3 / 60.0f, 0.5f);
}

}  // namespace
