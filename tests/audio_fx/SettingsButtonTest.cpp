// The sound and vibration toggles: stored keys, first-frame state, presses, independence.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "audio_fx/SoundButton.h"
#include "audio_fx/VibrationButton.h"
#include "flow/General.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISprites.h"

using engine::PreferenceStore;

namespace {

// Builds toggles on a canvas, runs a frame so that they take up their stored state, then taps them
// through the input system and checks the stored key, the picture and the volume or the hub's
// vibration flag. Each test has its own temporary folder for the preferences. The listener volume
// outlives a test, so it is set to 1 on both sides. Values to be found at start-up must be stored
// before the first frame.
class SettingsButtonTest : public ::testing::Test {
protected:
    SettingsButtonTest() {
        char pattern[] = "/tmp/ragfall-settings-test-XXXXXX";
        // mkdtemp fills in the X characters of the array itself and creates the folder, so the
        // pattern has to be a writable array and not a literal.
        dir = mkdtemp(pattern);
        engine::Paths::SetPersistentDataPath(dir);
        // Reloading after the path is set drops values kept from an earlier test and reads from
        // the new, empty folder.
        PreferenceStore::Reload();
        engine::AudioListener::SetVolume(1);
        general = &engine::GameObject::Create("General").AddComponent<game::General>();
        canvas = &engine::GameObject::Create("Canvas").AddComponent<engine::Canvas>();
    }
    ~SettingsButtonTest() override {
        engine::AudioListener::SetVolume(1);
        PreferenceStore::Reload();
        std::filesystem::remove_all(dir);
    }
    // Makes a toggle of type T at x. Its two pictures are assigned after the component is added,
    // so no frame may run before this returns.
    template <class T>
    T& Toggle(float x) {
        engine::GameObject& o = engine::GameObject::Create("Toggle", &canvas->transform());
        engine::RectTransform::Of(o).Place({0, 0}, {x, 100}, {150, 150});
        o.AddComponent<engine::Image>().sprite = layout;
        o.AddComponent<engine::Button>();
        auto& t = o.AddComponent<T>();
        t._onImage = on;
        t._offImage = off;
        return t;
    }
    engine::Image& ImageOf(game::SettingsButton& t) { return *t.GetComponent<engine::Image>(); }
    void Press(game::SettingsButton& t) {
        // A player's tap on the toggle (the canvas is at reference scale only on a 1080x1920 screen).
        engine::Input::InjectTap(t.GetComponent<engine::RectTransform>()->screenCenter());
        e.RunFrames(3);
    }

    // Declared first, so the engine exists before the constructor body creates objects in it and
    // is destroyed after the other members.
    engine::Engine e;
    std::string dir;
    game::General* general = nullptr;
    engine::Canvas* canvas = nullptr;
    // Three different radii give three pictures that a check can tell apart; layout is neither on
    // nor off, so finding it means the toggle left the picture alone.
    engine::SpritePtr layout = engine::UISprites::RoundedRect(10), on = engine::UISprites::RoundedRect(11),
                      off = engine::UISprites::RoundedRect(12);
};

TEST_F(SettingsButtonTest, AStoredSoundOffStartsSilentAndOnePressRestoresTheSound) {
    PreferenceStore::SetInt("volume_off", 1);
    auto& sound = Toggle<game::SoundButton>(100);
    e.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_EQ(ImageOf(sound).sprite, off);
    Press(sound);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    // The default of -1 is neither state, so a missing key cannot pass for 0 or 1.
    EXPECT_EQ(PreferenceStore::GetInt("volume_off", -1), 0);
    EXPECT_EQ(ImageOf(sound).sprite, on);
    Press(sound);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_EQ(PreferenceStore::GetInt("volume_off", -1), 1);
    EXPECT_EQ(ImageOf(sound).sprite, off);
    PreferenceStore::Reload();  // each press was written at once
    EXPECT_EQ(PreferenceStore::GetInt("volume_off", -1), 1);
}

TEST_F(SettingsButtonTest, AnyOtherStoredValueCountsAsOnAndIsRewrittenAsZero) {
    for (const char* key : {"volume_off", "vibration_off"}) PreferenceStore::SetInt(key, 5);
    // Volume 0.3 and vibration off are both wrong for a toggle that is on, so the first frame has
    // to correct them.
    engine::AudioListener::SetVolume(0.3f);
    auto& sound = Toggle<game::SoundButton>(100);
    auto& vibration = Toggle<game::VibrationButton>(400);
    general->TurnVibrationOff();
    e.Frame(1 / 60.f);
    EXPECT_EQ(PreferenceStore::GetInt("volume_off", -1), 0);
    EXPECT_EQ(PreferenceStore::GetInt("vibration_off", -1), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_FALSE(general->IsVibrationOff());
    EXPECT_EQ(ImageOf(sound).sprite, layout);  // the picture of the layout stays
    EXPECT_EQ(ImageOf(vibration).sprite, layout);
}

TEST_F(SettingsButtonTest, TheTogglesAreIndependent) {
    auto& sound = Toggle<game::SoundButton>(100);
    // The toggles are 150 wide and 300 apart, so a tap on one cannot land on the other.
    auto& vibration = Toggle<game::VibrationButton>(400);
    e.Frame(1 / 60.f);
    Press(vibration);
    EXPECT_TRUE(general->IsVibrationOff());
    EXPECT_EQ(PreferenceStore::GetInt("vibration_off", -1), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_EQ(PreferenceStore::GetInt("volume_off", -1), 0);
    Press(sound);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_TRUE(general->IsVibrationOff());
    Press(vibration);
    EXPECT_FALSE(general->IsVibrationOff());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
}

TEST_F(SettingsButtonTest, WithoutALevelHubTheVibrationToggleStillStoresItsState) {
    engine::Destroy(general->gameObject());
    // This frame lets the hub's destruction finish before the toggle is made.
    e.Frame(1 / 60.f);
    auto& vibration = Toggle<game::VibrationButton>(400);
    e.Frame(1 / 60.f);
    Press(vibration);
    EXPECT_EQ(PreferenceStore::GetInt("vibration_off", -1), 1);
}

}  // namespace
