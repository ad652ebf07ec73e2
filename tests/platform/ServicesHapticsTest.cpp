// Haptics: the success preset reaches the rumble hook the input layer sets.
#include <gtest/gtest.h>

#include <vector>

#include "platform/services/LocalHaptics.h"
#include "platform/services/ScriptedHaptics.h"

using namespace engine;

namespace {

TEST(LocalHapticsTest, PlaysTheSuccessPresetThroughTheRumbleHook) {
    LocalHaptics h;
    h.PlaySuccess();  // no hook: nothing, quietly
    std::vector<RumblePulse> pulses;
    h.SetRumble([&](const RumblePulse& p) { pulses.push_back(p); });
    h.PlaySuccess();
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_FLOAT_EQ(pulses[0].seconds, LocalHaptics::kSuccess.seconds);
    EXPECT_GT(pulses[0].seconds, 0);
    EXPECT_LE(pulses[0].highFrequency, 1);
    h.SetRumble(nullptr);
    h.PlaySuccess();
    EXPECT_EQ(pulses.size(), 1u);
}

TEST(ScriptedHapticsTest, CountsPresets) {
    ScriptedHaptics h;
    h.PlaySuccess();
    h.PlaySuccess();
    EXPECT_EQ(h.successes(), 2);
}

}  // namespace
