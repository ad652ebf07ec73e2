// The fans and movers turn with the frame's scaled delta time; the fan tube lifts body parts with a
// ceiling speed that falls off with height and stays bounded at and below the fan.
#include <cmath>

#include "characters/CharacterTestSupport.h"
#include "level_objects/Fan.h"
#include "level_objects/FanTube.h"
#include "level_objects/Rotator.h"
#include "level_objects/TwistingPlatform.h"
#include "rewards/EulerRotater.h"

namespace {

using engine::Vector3;

// Gives the turn between two yaw readings in the range 0 to 360, so a reading that wraps past 360
// still compares. From 350 to 14 the difference is -336, plus 720 is 384, and the remainder is 24.
// The 720 keeps the dividend positive, because fmod would otherwise return a negative remainder.
float Turned(float from, float to) { return std::fmod(to - from + 720, 360.0f); }

TEST(MoversTest, EachTurnsItsTransformBySpeedTimesScaledDeltaTime) {
    chartest::Level level(false);
    struct Case {
        const char* name;
        std::function<engine::Transform&(engine::GameObject&)> add;  // returns the turning transform
        float degreesPerSecond;
    };
    const Case cases[] = {
        {"Fan", [](engine::GameObject& o) -> engine::Transform& { o.AddComponent<game::Fan>(); return o.transform(); }, 240},
        {"Rotator at its default", [](engine::GameObject& o) -> engine::Transform& { o.AddComponent<game::Rotator>(); return o.transform(); }, 0},
        {"Rotator", [](engine::GameObject& o) -> engine::Transform& { o.AddComponent<game::Rotator>()._speed = -90; return o.transform(); }, -90},
        {"TwistingPlatform", [](engine::GameObject& o) -> engine::Transform& {
             // The child is the transform returned for measuring, because this platform turns its
             // top and leaves its own object still. The check on the parent's yaw further down
             // relies on that.
             engine::GameObject& top = engine::GameObject::Create("Top", &o.transform());
             o.AddComponent<game::TwistingPlatform>();
             return top.transform();
         }, 360},
        {"EulerRotater", [](engine::GameObject& o) -> engine::Transform& { o.AddComponent<game::EulerRotater>().SetSpeed({0, 120, 0}); return o.transform(); }, 120},
    };
    // Running the table at full and at half scale tells a mover that follows scaled time from one
    // that ignores the scale: at 240 degrees a second, six frames give 24 degrees and then 12.
    for (float scale : {1.0f, 0.5f}) {
        engine::Time::SetTimeScale(scale);
        for (const Case& c : cases) {
            engine::GameObject& o = engine::GameObject::Create(c.name);
            o.transform().SetEulerAngles({10, 30, 0});  // a tilt stays
            engine::Transform& turning = c.add(o);
            level.Frames(1);  // first frame: the transforms are taken
            // The baseline is read after the first frame, so whatever that frame turned is left
            // out and exactly six frames are measured.
            const Vector3 before = turning.eulerAngles();
            level.Frames(6);
            const Vector3 after = turning.eulerAngles();
            // Six frames at 60 a second are a tenth of a second. At scale 1 a speed of -90 gives
            // -9, which becomes 711 and then 351, the same form in which Turned reports a backward
            // turn.
            const float expected = std::fmod(c.degreesPerSecond * scale * 6 / 60 + 720, 360.0f);
            EXPECT_NEAR(Turned(before.y, after.y), expected, 0.05f) << c.name << " at time scale " << scale;
            EXPECT_NEAR(after.x, before.x, 0.05f) << c.name;
            if (c.name == std::string("TwistingPlatform")) {
                EXPECT_NEAR(o.transform().eulerAngles().y, 30, 1e-3f);
            }
            engine::Destroy(o);
        }
    }
    // The scale is set through a static call and the loop ends at 0.5, so it is put back for
    // whatever runs next in the process.
    engine::Time::SetTimeScale(1);
}

TEST(FanTubeTest, CeilingSpeedFallsWithHeightAndStaysBoundedAtTheFan) {
    game::FanTube tube;
    tube._power = 12;
    struct Case {
        float height, ceiling;
    };
    // The expected ceiling is power divided by height: 12 / 4 is 3 and 12 / 1 is 12. Below the
    // minimum height the divisor stays at that minimum, so heights of 0.1, 0 and -2 share one
    // finite value and nothing is divided by zero or by a negative number.
    const float top = 12 / game::FanTube::kMinLiftHeight;
    for (const Case& c : {Case{4, 3}, Case{1, 12}, Case{game::FanTube::kMinLiftHeight, top}, Case{0.1f, top}, Case{0, top},
                          Case{-2, top}})
        EXPECT_FLOAT_EQ(tube.CeilingSpeed(c.height), c.ceiling) << "height " << c.height;
}

TEST(FanTubeTest, AFallingBodyIsCaughtAndLiftedInTheColumnButNotBesideIt) {
    chartest::Level level;
    engine::GameObject& o = engine::GameObject::Create("FanTube");
    auto& tube = o.AddComponent<game::FanTube>();
    engine::GameObject& fan = engine::GameObject::Create("Fan", &o.transform());
    fan.transform().SetEulerAngles({20, 0, 10});  // the blades are levelled
    tube._points.emplace_back(&fan.transform());
    tube._distance = 10;
    tube._radius = 1.5f;
    tube._power = 40;
    game::Player& player = chartest::SpawnPlayer({0, 6, 0});
    level.Frames(1);
    player.Push();
    for (auto* p : chartest::Parts(player)) p->ChangeVelocity({0, -15, 0});
    float highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
        level.Frames(1);
        for (auto* p : chartest::Parts(player)) {
            // World height serves as height above the fan only because the tube stands at the
            // origin during this loop.
            const float h = p->transform().position().y;
            // No part in the column ever rises faster than the ceiling at its height.
            if (h > 0 && h < 10) {
                // The margin of 1 is in units of speed. With a power of 40 a part at height 4 has
                // a ceiling of 10 and may show up to 11.
                EXPECT_LE(p->RigigbodyVelocity().y, tube.CeilingSpeed(h) + 1) << p->name();
            }
        }
        // This keeps the greatest upward speed of the pelvis, not its greatest height. Starting
        // from -1e9 means a body that only falls leaves a negative maximum and fails the check.
        highest = std::max(highest, player.PartsManager()->Pelvis()->RigigbodyVelocity().y);
    }
    EXPECT_GT(highest, 0);  // the fall was turned into a rise
    EXPECT_GT(tube.LiftCount(), 0);
    EXPECT_NEAR(fan.transform().eulerAngles().x, 0, 1e-3f);
    EXPECT_NEAR(fan.transform().eulerAngles().z, 0, 1e-3f);

    // Moved aside, the same fall is not touched.
    o.transform().SetPosition({6, 0, 0});
    // The count is taken after the tube has moved 6 to the side, well beyond its radius of 1.5,
    // and before more frames run, so a single further lift would show.
    const int lifts = tube.LiftCount();
    level.Frames(30);
    EXPECT_EQ(tube.LiftCount(), lifts);
}

}  // namespace
