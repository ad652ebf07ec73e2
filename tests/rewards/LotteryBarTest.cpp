// The lottery arrow: its swing, the zones under it, and how it holds and resumes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "rewards/LotteryBar.h"

using game::LotteryBar;

namespace {

// A bar with an arrow and three zones, each given as its outer angle and its factor. The engine is
// a member, so it is running before the constructor body creates any object.
struct Bar {
    engine::Engine e;
    LotteryBar* bar = nullptr;
    engine::Transform* arrow = nullptr;
    Bar() {
        engine::GameObject& o = engine::GameObject::Create("LotteryBar");
        bar = &o.AddComponent<LotteryBar>();
        arrow = &engine::GameObject::Create("Arrow", &o.transform()).transform();
        bar->_arrow = arrow;
        bar->_eulerMultipliers = {{15, 5}, {30, 3}, {45, 2}};
    }
    // The arrow's signed angle about z.
    float Angle() const {
        // Angles past 180 are read as negative, so 340 becomes -20 and both halves of the dial can
        // be compared by sign.
        float z = arrow->eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

}  // namespace

// The value runs from -1 to 1 and stands for -45 to 45 degrees. At the default speed it moves 2/60
// a frame, so 60 frames cross the dial, and the direction flips at each end.
TEST(LotteryBarTest, TheArrowCrossesTheDialInOneSecond) {
    Bar b;
    b.bar->_value = -1;
    b.bar->Activate(10, nullptr);
    b.e.RunFrames(60);
    EXPECT_NEAR(b.bar->_value, 1, 1e-4);
    EXPECT_NEAR(b.Angle(), 45, 0.01);
    EXPECT_EQ(b.bar->_direction, -1);
    b.e.RunFrames(30);
    EXPECT_NEAR(b.Angle(), 0, 0.01);
    b.e.RunFrames(30);
    EXPECT_NEAR(b.Angle(), -45, 0.01);
    EXPECT_EQ(b.bar->_direction, 1);
}

TEST(LotteryBarTest, TheZoneUnderTheArrowSetsTheWinAndTheLabel) {
    struct Case {
        float angle;
        int base;
        int win;
    };
    // The sign of the angle does not matter: -20 falls in the zone up to 30 and gives 37 * 3 =
    // 111. An angle right on an edge takes the inner zone, so 15 gives 37 * 5 = 185.
    for (const Case& c : std::vector<Case>{{10, 37, 185}, {-20, 37, 111}, {40, 37, 74}, {15, 37, 185},
                                           {0, 0, 0}}) {
        Bar b;
        b.bar->_speed = 0;  // hold the arrow where the case puts it
        b.bar->_value = c.angle / 45;
        b.bar->Activate(c.base, nullptr);
        b.e.RunFrames(2);
        EXPECT_EQ(b.bar->WinMoney(), c.win) << c.angle;
        EXPECT_EQ(b.bar->LabelText(), std::to_string(c.win)) << c.angle;
    }
}

TEST(LotteryBarTest, AFractionalFactorIsTruncated) {
    Bar b;
    b.bar->_speed = 0;
    // One zone covers the whole dial, so 3 * 1.5 = 4.5 has to come out as 4.
    b.bar->_eulerMultipliers = {{45, 1.5f}};
    b.bar->Activate(3, nullptr);
    b.e.RunFrames(2);
    EXPECT_EQ(b.bar->WinMoney(), 4);
}

TEST(LotteryBarTest, OutsideEveryZoneTheLastWinStays) {
    Bar b;
    b.bar->_speed = 0;
    b.bar->Activate(10, nullptr);
    b.e.RunFrames(2);
    ASSERT_EQ(b.bar->WinMoney(), 50);
    b.bar->_eulerMultipliers = {{5, 9}};
    // Half of 45 is 22.5 degrees, outside the only zone left, which ends at 5. The 10 * 5 = 50
    // from before must survive in both the win and the label.
    b.bar->_value = 0.5f;
    b.e.RunFrames(2);
    EXPECT_EQ(b.bar->WinMoney(), 50);
    EXPECT_EQ(b.bar->LabelText(), "50");
}

TEST(LotteryBarTest, StopHoldsTheArrowAndARestartGoesOnFromThere) {
    Bar b;
    b.bar->Activate(10, nullptr);
    b.e.RunFrames(10);
    b.bar->Stop();
    const float held = b.bar->_value;
    const int win = b.bar->WinMoney();
    b.e.RunFrames(20);
    EXPECT_EQ(b.bar->_value, held);
    EXPECT_EQ(b.bar->WinMoney(), win);
    b.bar->Activate(10, nullptr);
    b.e.RunFrames(2);
    EXPECT_NEAR(b.bar->_value, held + 2 * 2.0f / 60.0f, 1e-4);
}

TEST(LotteryBarTest, StartingTwiceDoesNotSwingFaster) {
    Bar b;
    b.bar->Activate(10, nullptr);
    b.bar->Activate(10, nullptr);
    b.e.RunFrames(10);
    // Ten frames give 10 * 2/60, about 0.33; two swings running at once would give about 0.67.
    EXPECT_NEAR(b.bar->_value, 10 * 2.0f / 60.0f, 1e-4);
}
