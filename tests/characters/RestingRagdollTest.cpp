// A dressed player lying still falls asleep like any resting body (steering stays on), and every way
// the game touches it wakes it at once.
#include <gtest/gtest.h>

#include <functional>

#include "characters/CharacterTestSupport.h"
#include "content/course/CoursePrefabs.h"
#include "platform/physics/SphereCollider.h"
#include "save/BodyPartIndex.h"

namespace {

using engine::Vector3;

// True also when the player has no parts, since only a part found awake makes it false.
bool AllAsleep(game::Player& p) {
    for (game::PartOfBody* part : chartest::Parts(p))
        if (!part->Rigidbody()->IsSleeping()) return false;
    return true;
}

// The exact negation of AllAsleep: one awake part is enough, and the loop stops at the first.
bool AnyAwake(game::Player& p) {
    for (game::PartOfBody* part : chartest::Parts(p))
        if (!part->Rigidbody()->IsSleeping()) return true;
    return false;
}

// Drops a player from `height` onto a slab and lets it come to rest; true once every part sleeps.
bool DropAndRest(chartest::Level& level, game::Player& p) {
    // A new character is set up at the start of the next frame, so one frame has to pass before
    // Push.
    level.engine->Frame(0.02f);
    p.Push();
    // The limit of 30 seconds at 0.02 a step gives the body up to 1500 steps to settle.
    return level.engine->RunUntil([&] { return AllAsleep(p); }, 30, 0.02f);
}

TEST(RestingRagdollTest, ADroppedPlayerFallsAsleepAndStaysAsleepWithSteeringOn) {
    for (float height : {0.5f, 1.0f, 2.0f, 8.0f}) {
        SCOPED_TRACE(height);
        // A fresh level for each height keeps bodies of the previous drop out of the world-wide
        // awake count below.
        chartest::Level level;
        // One unit thick and centred at y -0.5, the slab has its top at y 0, so `height` is
        // measured from the ground.
        content::MakeGroundSlab({0, -0.5f, 0}, {20, 1, 20});
        game::Player& p = chartest::SpawnPlayer({0, height, 0});
        int steered = 0;
        p.JoystickDirection = [&] {
            ++steered;
            return engine::Vector2(0);
        };
        ASSERT_TRUE(DropAndRest(level, p));
        EXPECT_GT(steered, 0);  // the stick was read, released, the whole time
        // Another 5 seconds (250 x 0.02) show that sleep lasts while the stick is still being
        // read.
        level.engine->RunFrames(250, 0.02f);
        EXPECT_TRUE(AllAsleep(p));
        EXPECT_EQ(engine::PhysicsWorld::Instance().awakeBodyCount(), 0);
    }
}

TEST(RestingRagdollTest, EveryWayOfTouchingARestingPlayerWakesIt) {
    struct Way {
        const char* name;
        std::function<void(game::Player&)> touch;
        int frames;  // how soon it must be awake
    };
    const Way ways[] = {
        {"hit by a falling ball",
         [](game::Player& p) {
             // From 1 above the torso at speed 8 the ball covers 0.16 a frame, so it arrives in
             // about 6 frames, well within its 15.
             Vector3 at = chartest::Parts(p)[game::kTorso]->transform().position() + Vector3(0, 1.0f, 0);
             engine::GameObject& ball = engine::GameObject::Create("Ball");
             ball.transform().SetPosition(at);
             ball.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
             auto& body = ball.AddComponent<engine::Rigidbody>();
             body.SetMass(5);
             body.SetVelocity({0, -8, 0});
         },
         15},
        {"pushed", [](game::Player& p) { chartest::Parts(p)[game::kPelvis]->Rigidbody()->AddForce({0, 0, 30}, engine::ForceMode::Impulse); }, 1},
        {"steered", [](game::Player& p) { p.JoystickDirection = [] { return engine::Vector2(1, 0); }; }, 1},
        {"cut", [](game::Player& p) { p.CutPart(game::kLeftForearm, chartest::Parts(p)[game::kLeftForearm]->transform().position()); }, 1},
        {"fired from the cannon", [](game::Player& p) { p.ThrowFromCannon({0, 5, 2}); }, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        chartest::Level level;
        content::MakeGroundSlab({0, -0.5f, 0}, {20, 1, 20});
        game::Player& p = chartest::SpawnPlayer({0, 1.0f, 0});
        // Without this the wake check below would pass on a body that had never slept.
        ASSERT_TRUE(DropAndRest(level, p));
        way.touch(p);
        // One frame gives a limit of 0.021 and fifteen give 0.301; the extra 0.001 keeps float
        // rounding from costing the last frame.
        EXPECT_TRUE(level.engine->RunUntil([&] { return AnyAwake(p); }, way.frames * 0.02f + 0.001f, 0.02f));
    }
}

}  // namespace
