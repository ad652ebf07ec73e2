// Flashing: a given number of flashes ending on the default look, endless blinking, and stopping.
#include "level_objects/Flashing.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace {

using game::Flashing;

// Runs a Flashing component on a real engine, frame by frame, and judges it by which material the
// renderer shows. SetUp builds one ring with a normal and a bright material, and each test starts
// play and then steps frames, mostly through CountFlashes. The renderer and flashing pointers are
// set in SetUp and point at components the engine object holds.
class FlashingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& o = engine::GameObject::Create("Ring");
        renderer = &o.AddComponent<engine::MeshRenderer>();
        flashing = &o.AddComponent<Flashing>();
        flashing->_defaultMaterials = {normal};
        flashing->_flashingMaterials = {bright};
        flashing->_speed = 10;
        renderer->sharedMaterials = {normal};
        e.Frame(1.0f / 60);
    }
    // Runs `seconds` of frames and counts the switches to the flashing look.
    int CountFlashes(float seconds) {
        // Counts only changes from another look to bright, sampled once per frame, so a flash
        // lasting several frames counts once. A flash already showing at the start is not counted.
        int flashes = 0;
        bool lit = renderer->sharedMaterials.front() == bright;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            e.Frame(1.0f / 60);
            bool now = renderer->sharedMaterials.front() == bright;
            if (now && !lit) ++flashes;
            lit = now;
        }
        return flashes;
    }
    engine::Engine e;
    engine::MaterialPtr normal = engine::Material::Create({1, 1, 1, 1});
    engine::MaterialPtr bright = engine::Material::Create({1, 1, 0, 1});
    engine::MeshRenderer* renderer = nullptr;
    Flashing* flashing = nullptr;
};

TEST_F(FlashingTest, PlayCountShowsThatManyFlashesAndEndsOnTheDefaultLook) {
    for (int count : {1, 3}) {
        flashing->Play(count);
        EXPECT_EQ(CountFlashes(2), count) << "Play(" << count << ")";
        EXPECT_FALSE(flashing->IsPlaying());
        EXPECT_EQ(flashing->ShownType(), Flashing::MaterialType::Default);
        EXPECT_EQ(renderer->sharedMaterials.front(), normal);
        EXPECT_EQ(flashing->RemainingCount(), -1);
    }
}

TEST_F(FlashingTest, TheFirstFlashOfAFirstPlayComesAtOnce) {
    flashing->Play(1);
    e.Frame(1.0f / 60);
    EXPECT_EQ(renderer->sharedMaterials.front(), bright);
}

TEST_F(FlashingTest, PlayZeroAndMinusOneBlinkWithoutEnd) {
    for (int count : {0, -1}) {
        flashing->Play(count);
        EXPECT_GE(CountFlashes(4), 15) << "Play(" << count << ")";
        EXPECT_TRUE(flashing->IsPlaying());
        flashing->Stop();
        // The count is dropped: the call just runs 12 frames (0.2 * 60) after Stop before the next
        // Play.
        CountFlashes(0.2f);
    }
}

TEST_F(FlashingTest, StopDuringAFlashLeavesTheFlashingLook) {
    flashing->Play(-1);
    e.Frame(1.0f / 60);
    ASSERT_EQ(flashing->ShownType(), Flashing::MaterialType::Flashing);
    flashing->Stop();
    // The ring is already bright here, so zero switches would also fit a ring that went dark; the
    // material check below rules that out.
    EXPECT_EQ(CountFlashes(1), 0);
    EXPECT_EQ(renderer->sharedMaterials.front(), bright);
}

TEST_F(FlashingTest, ANonPositiveSpeedStillBlinksInsteadOfFreezing) {
    flashing->_speed = 0;
    flashing->Play(2);
    // Half a second is 30 frames, so both flashes must fit in them even at speed zero.
    EXPECT_EQ(CountFlashes(0.5f), 2);
    EXPECT_FALSE(flashing->IsPlaying());
}

}  // namespace
