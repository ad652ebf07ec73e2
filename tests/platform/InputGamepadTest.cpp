// The gamepad through SDL's virtual controller (no device needed): its stick with the dead zone,
// and its rumble as the haptic success preset while it is connected.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/Services.h"

using namespace engine;

namespace {

// One non-zero rumble request as the virtual pad got it, both values in SDL's range of 0 to 65535.
struct Rumble {
    Uint16 low, high;
};
std::vector<Rumble> g_rumbles;

// SDL calls this in place of real motors. A request with both strengths at zero means stop and is
// left out, so the size of g_rumbles counts only starts. Returning 0 tells SDL that the rumble
// worked.
int SDLCALL RecordRumble(void*, Uint16 low, Uint16 high) {
    if (low || high) g_rumbles.push_back({low, high});
    return 0;
}

class InputGamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no controller support: " << SDL_GetError();
        Services::SetHaptics(nullptr);  // the local haptics
        g_rumbles.clear();
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.Rumble = RecordRumble;
        // This is a device index, not an instance ID. On failure it is negative, and TearDown then
        // detaches nothing.
        device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    }
    void TearDown() override {
        // The pad goes first, while its device is still attached and the subsystem still runs.
        pad.reset();
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        Services::SetHaptics(nullptr);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) {
        // SDL finds a joystick by instance ID only once it is opened, so pad->Added(device) has to
        // come before any call to Axis.
        SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        SDL_JoystickSetVirtualAxis(j, a, v);
        // Setting a virtual axis only stores the value; the update makes it the one SDL reports.
        SDL_JoystickUpdate();
    }

    int device = -1;
    // Held by pointer so that a test can destroy the pad early, while the device stays attached.
    std::unique_ptr<Gamepad> pad = std::make_unique<Gamepad>();
};

TEST_F(InputGamepadTest, TheLeftStickReadsWithYUpAndADeadZone) {
    pad->Added(device);
    ASSERT_TRUE(pad->connected());
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_NEAR(pad->stick().x, 1, 1e-3f);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // SDL's up is negative
    EXPECT_NEAR(pad->stick().y, 1, 1e-3f);
    // 3000 of 32767 is about 0.09 of full travel, and it has to read as exactly zero, not just as
    // something small.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -3000);  // a worn stick's drift
    EXPECT_EQ(pad->stick(), Vector2(0));
}

TEST_F(InputGamepadTest, TheSuccessPresetRumblesOnlyWhileThePadIsConnected) {
    Services::Haptics().PlaySuccess();
    EXPECT_TRUE(g_rumbles.empty());
    pad->Added(device);
    Services::Haptics().PlaySuccess();
    ASSERT_EQ(g_rumbles.size(), 1u);
    // Dividing by 65535 brings the recorded strength back to 0 to 1; the tolerance covers rounding
    // to 16 bits.
    EXPECT_NEAR(g_rumbles[0].low / 65535.0f, LocalHaptics::kSuccess.lowFrequency, 1e-3f);
    EXPECT_NEAR(g_rumbles[0].high / 65535.0f, LocalHaptics::kSuccess.highFrequency, 1e-3f);
    // Removed takes the instance ID, while Added takes the device index, as in SDL's own device
    // events.
    int id = SDL_JoystickGetDeviceInstanceID(device);
    pad->Removed(id);
    Services::Haptics().PlaySuccess();
    EXPECT_EQ(g_rumbles.size(), 1u);
    // A pad that goes away without saying so leaves no hook behind either.
    pad->Added(device);
    pad.reset();
    Services::Haptics().PlaySuccess();
    EXPECT_EQ(g_rumbles.size(), 1u);
}

}  // namespace
