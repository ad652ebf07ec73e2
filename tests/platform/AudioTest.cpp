// Audio: sources time their clips on real frame time with or without a device; the mixer on SDL's
// dummy and disk drivers (the disk driver's file holds what was mixed); the fallback to dummy.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

// Generates sine clips and plays them through AudioSource components on three kinds of output: no
// device, SDL's dummy driver and SDL's disk driver. The fixture owns an Engine, and running its
// frames is what moves a source through its clip. Tests that want a device set SDL's environment
// variables first and then add an AudioSystem, because SDL reads the driver name when audio opens.
// Listener volume is shared static state, so whoever changes it has to put it back. The last test
// leaves the mixer aside and sends a clip through a WAV file.
AudioClipPtr Tone(float seconds, float hz = 440, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * 3.14159265f * hz * static_cast<float>(i) / 44100.0f);
    return AudioClip::Create("tone", std::move(s));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the bare name pointer, so the name must outlive the object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The comma puts both assignments under the if. The old value is copied because setenv may
        // overwrite the storage that getenv pointed to.
        if (const char* old = std::getenv(name)) had_ = true, old_ = old;
        setenv(name, value, 1);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

class AudioTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Both settings are static, so without this reset they would carry over into the next
        // test.
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
    AudioSource& MakeSource(AudioClipPtr clip) {
        // The game object owns the source, so the reference is good until that object is
        // destroyed. Playback is left to the caller, who may first want to set loop or music.
        auto& s = GameObject::Create("Speaker").AddComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    Engine e;
};

TEST_F(AudioTest, AClipPlaysToItsEndOnRealTimeWithoutADevice) {
    AudioSource& s = MakeSource(Tone(0.5f));
    Time::SetTimeScale(0);  // game time stands still; sounds do not
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // The test added no AudioSystem itself, yet one has to exist once a source plays.
    ASSERT_NE(AudioSystem::Current(), nullptr);
    EXPECT_FALSE(AudioSystem::Current()->hasDevice());
    // 15 frames of 1/60 s make 0.25 s, half of the clip.
    e.RunFrames(15);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 1e-3f);
    // That makes 31 frames, or 0.517 s. Frame 30 would land right on the end, where rounding could
    // go either way.
    e.RunFrames(16);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioTest, LoopsWrapStopAndDisablingEndPlayback) {
    AudioSource& s = MakeSource(Tone(0.25f));
    s.loop = true;
    s.Play();
    e.RunFrames(40);  // 0.667 s: two and a bit loops
    EXPECT_TRUE(s.isPlaying());
    // 40 frames are 0.6667 s; less two loops of 0.25 s leaves 0.1667 s.
    EXPECT_NEAR(s.time(), 0.1667f, 2e-3f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();  // an inactive source does not start
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().SetActive(true);
    // The object is active again here, so the missing clip alone must keep Play from starting.
    s.clip = nullptr;
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, ACloneStartsSilentAndDestroyingASourceStopsIt) {
    AudioSource& s = MakeSource(Tone(1));
    s.Play();
    // The original is playing while it is copied: the clip pointer carries over, the playing state
    // does not.
    GameObject& copy = Instantiate(s.gameObject());
    EXPECT_FALSE(copy.GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(copy.GetComponent<AudioSource>()->clip, s.clip);
    // Destruction waits for the end of the next frame. The clip lasts 1 s, so the source is still
    // playing when it goes.
    Destroy(s.gameObject());
    e.Frame(1 / 60.f);
    e.RunFrames(5);  // nothing refers to the destroyed source any more
}

TEST_F(AudioTest, TheDummyDriverMixesMusicOnItsOwnChannelAndEffectsGiveWayWhenAllAreBusy) {
    // Must come before AddSystem, which opens the device.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem& mixer = e.AddSystem<AudioSystem>(AudioSystem::Output::Device);
    ASSERT_TRUE(mixer.hasDevice());
    EXPECT_EQ(mixer.driver(), "dummy");
    AudioSource& menu = MakeSource(Tone(2, 220));
    AudioSource& game = MakeSource(Tone(2, 330));
    menu.music = game.music = true;
    menu.Play();
    EXPECT_EQ(mixer.mixingChannels(), 1);
    game.Play();  // replaces the menu music on the music channel
    EXPECT_FALSE(menu.isPlaying());
    EXPECT_TRUE(game.isPlaying());
    EXPECT_EQ(mixer.mixingChannels(), 1);

    std::vector<AudioSource*> effects;
    // The music holds one channel, so these kChannels effects compete for kChannels - 1 places and
    // exactly one has to go. No frame runs in this test, so no source reaches its end through
    // frame time.
    for (int i = 0; i < AudioSystem::kChannels; ++i) {
        effects.push_back(&MakeSource(Tone(1, 500 + 10.0f * i)));
        effects.back()->Play();
    }
    EXPECT_FALSE(effects[0]->isPlaying());  // the oldest effect gave way to the sixteenth
    for (std::size_t i = 1; i < effects.size(); ++i) EXPECT_TRUE(effects[i]->isPlaying()) << i;
    EXPECT_TRUE(game.isPlaying());  // music is never taken for an effect
    EXPECT_EQ(mixer.mixingChannels(), AudioSystem::kChannels);
    game.Stop();
    EXPECT_EQ(mixer.mixingChannels(), AudioSystem::kChannels - 1);
}

// Uses no fixture, because a fixture's engine would outlive the test body and the file could not
// be read after the device closes.
TEST(AudioDiskTest, TheDiskDriverFileHoldsTheToneAtTheMasterVolume) {
    // The process id keeps test runs going on at the same time out of each other's file.
    const std::string path = (std::filesystem::temp_directory_path() / ("ragfall_audio_" + std::to_string(getpid()) + ".raw")).string();
    std::filesystem::remove(path);
    {
        Engine e;  // ends before the file is read: closing the device flushes it
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path.c_str());
        ScopedEnv delay("SDL_DISKAUDIODELAY", "0");  // write as fast as it mixes
        AudioSystem& mixer = e.AddSystem<AudioSystem>(AudioSystem::Output::Device);
        ASSERT_TRUE(mixer.hasDevice());
        ASSERT_EQ(mixer.driver(), "disk");
        auto& s = GameObject::Create("Speaker").AddComponent<AudioSource>();
        // 441 Hz at 44100 samples per second is exactly 100 samples per cycle.
        s.clip = Tone(0.3f, 441, 0.5f);
        AudioListener::SetVolume(0.5f);
        s.Play();
        // The clip needs about 18 frames; 60 is the limit if it never ends. The sleep gives the
        // audio thread real time to mix, which frame time alone would not.
        for (int i = 0; i < 60 && s.isPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            e.Frame(1 / 60.f);
        }
        EXPECT_FALSE(s.isPlaying());
        // There is no TearDown here to reset the shared volume.
        AudioListener::SetVolume(1);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // 17640 bytes, which is 0.1 s at 4 bytes per stereo frame.
    ASSERT_GT(bytes.size(), 44100u * 4 / 10);
    // Stereo 16-bit: find the loudest stretch and count zero crossings of the left channel there.
    std::vector<float> left(bytes.size() / 4);
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::int16_t v;
        // Each frame is 4 bytes with the left sample in the first 2; memcpy avoids a misaligned
        // read.
        std::memcpy(&v, bytes.data() + i * 4, 2);
        left[i] = static_cast<float>(v) / 32767.0f;
    }
    float peak = 0;
    int crossings = 0, loud = 0;
    for (std::size_t i = 1; i < left.size(); ++i) {
        peak = std::max(peak, std::abs(left[i]));
        // Looking at the previous sample too keeps one that falls right on a zero crossing in the
        // count, while the silence around the tone stays out and cannot lower the measured pitch.
        if (std::abs(left[i]) > 0.01f || std::abs(left[i - 1]) > 0.01f) {
            ++loud;
            crossings += (left[i - 1] < 0) != (left[i] < 0);
        }
    }
    EXPECT_NEAR(peak, 0.25f, 0.03f);  // 0.5 tone at master volume 0.5
    ASSERT_GT(loud, 44100 / 5);
    // A cycle crosses zero twice. For 0.3 s of tone that is about 264 crossings, so 264 / 2 / 0.3
    // gives 440 Hz, well within the tolerance.
    float hz = static_cast<float>(crossings) / 2 / (static_cast<float>(loud) / 44100.0f);
    EXPECT_NEAR(hz, 441, 25);
}

TEST_F(AudioTest, WithNoUsableDriverItFallsBackToTheDummyDriverWithOneLogLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    std::vector<std::string> lines;
    // The sink is swapped just around AddSystem, so the list holds what opening the device logged
    // and nothing else. It captures a local by reference and must be put back before that local
    // goes.
    auto old = Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    AudioSystem& mixer = e.AddSystem<AudioSystem>(AudioSystem::Output::Device);
    Log::SetSink(old);
    EXPECT_TRUE(mixer.hasDevice());
    EXPECT_EQ(mixer.driver(), "dummy");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("dummy"), std::string::npos);
    AudioSource& s = MakeSource(Tone(0.1f));
    s.Play();
    EXPECT_EQ(mixer.mixingChannels(), 1);
}

TEST_F(AudioTest, WavFilesRoundTripAndBadFilesSayWhatIsWrong) {
    const std::string path = (std::filesystem::temp_directory_path() / ("ragfall_audio_" + std::to_string(getpid()) + ".wav")).string();
    AudioClipPtr tone = Tone(0.1f);
    ASSERT_TRUE(WavFile::Write(path, *tone));
    AudioClipPtr back = WavFile::Read(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->samples(), tone->samples());
    EXPECT_NEAR(back->data()[100], tone->data()[100], 1e-4f);
    {
        // The inner scope closes the stream, so the bytes are on disk before Read opens the file.
        // Opening it also discards the good tone written earlier.
        std::ofstream bad(path, std::ios::binary);
        // Starts like a proper WAVE file, then ends right after a chunk name, with no size or data
        // behind it.
        const char header[] = {'R', 'I', 'F', 'F', 16, 0, 0, 0, 'W', 'A', 'V', 'E', 'j', 'u', 'n', 'k'};
        bad.write(header, sizeof header);
    }
    std::vector<std::string> lines;
    auto old = Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(WavFile::Read(path), nullptr);
    Log::SetSink(old);
    // Removed before the ASSERT below, which would return early and leave the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos);
    EXPECT_NE(lines[0].find("expected"), std::string::npos);
}

}  // namespace
