// The audio manager: music at wake, the switch to game music, every sound type on the shared effect
// source, the not-implemented refusal, win music handing back to the menu music.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_fx/AudioManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

using game::AudioManager;
using Sound = game::AudioManager::SoundTypes;

namespace {

// gtest builds a new fixture for each test, so every test starts with an engine of its own. The
// engine member is constructed before the constructor body runs, so it already exists when the
// default sounds are made.
class AudioManagerTest : public ::testing::Test {
protected:
    // Made up front: the first manager of a run would otherwise wait a frame to make it.
    AudioManagerTest() { game::SoundData::Default(); }

    // With no argument the manager gets an empty SoundData, and the tests expect it to play the
    // clips of SoundData::Default() then. A test that needs a clip of its own passes an altered
    // copy of the defaults.
    AudioManager& Make(game::SoundData data = {}) {
        engine::GameObject& o = engine::GameObject::Create("AudioManager");
        // Settings go in before it wakes, as a level file would set them.
        o.SetActive(false);
        auto& m = o.AddComponent<AudioManager>();
        m._audioData = std::move(data);
        // Activation wakes the manager within this call: callers find the instance set and the
        // menu music playing without running a frame.
        o.SetActive(true);
        return m;
    }
    engine::AudioSource& Music(AudioManager& m) { return *m._backGroundSource; }
    engine::AudioSource& Effects(AudioManager& m) { return *m._eventSource; }

    engine::Engine e;
};

TEST_F(AudioManagerTest, WakesAsTheInstanceWithTheMenuMusicAndSurvivesSceneLoads) {
    e.SetBuildList({{"A", [] {}}, {"B", [] {}}});
    e.LoadSceneNow(0);
    AudioManager& m = Make();
    EXPECT_EQ(AudioManager::Instance.get(), &m);
    EXPECT_TRUE(Music(m).isPlaying());
    EXPECT_EQ(Music(m).clip, game::SoundData::Default().MenuBackGroundMusic);
    EXPECT_TRUE(Music(m).loop);
    EXPECT_FLOAT_EQ(Music(m).volume, 0.55f);
    EXPECT_FLOAT_EQ(m.MainVolume(), 0.55f);
    engine::SceneManager::LoadScene(1);
    // The requested scene change needs a frame to happen; the checks after it would otherwise
    // still see scene A.
    e.Frame(1 / 60.f);
    EXPECT_EQ(AudioManager::Instance.get(), &m);
    EXPECT_TRUE(Music(m).isPlaying());
}

TEST_F(AudioManagerTest, EveryTypeWithAClipPlaysItOnTheEffectSource) {
    AudioManager& m = Make();
    const game::SoundData& d = game::SoundData::Default();
    struct Case {
        Sound sound;
        engine::AudioClipPtr clip;
        float volume;
    } cases[] = {
        {Sound::SkinPickUp, d.SkinPickUp, 0.8f},       {Sound::CoinPickUp, d.CoinPickUp, 0.8f},
        {Sound::Death, d.Death, 0.8f},                 {Sound::GunShot, d.GunShot, 0.8f},
        {Sound::StartPunch, d.StartPunch, 0.8f},       {Sound::MultiplyCollision, d.MultiplyCollision, 0.8f},
        {Sound::MoneyGetting, d.CoinGetting, 0.8f},    {Sound::Laser, d.LazerHit, 0.8f},
        {Sound::Glass, d.GlassCrush, 0.8f},            {Sound::Air, d.Air, 0.8f},
        {Sound::FinishDoubling, d.FinishDoublingCollision, 0.9f}, {Sound::Parachute, d.Parachute, 0.8f},
        {Sound::WinMusic, d.WinMusic, 0.8f},
    };
    // One manager plays the whole table, so each pass must also replace what the last one left:
    // after FinishDoubling at 0.9, Parachute has to be back at 0.8.
    for (const Case& k : cases) {
        m.Play(k.sound);
        EXPECT_EQ(Effects(m).clip, k.clip) << AudioManager::Name(k.sound);
        EXPECT_TRUE(Effects(m).isPlaying()) << AudioManager::Name(k.sound);
        EXPECT_FALSE(Effects(m).loop) << AudioManager::Name(k.sound);
        EXPECT_FLOAT_EQ(Effects(m).volume, k.volume) << AudioManager::Name(k.sound);
        EXPECT_EQ(m.GetClipFromType(k.sound), k.clip);
        EXPECT_EQ(m.LastPlayed(), k.sound);
        e.Frame(1 / 60.f);
    }
}

TEST_F(AudioManagerTest, ATypeWithoutAClipIsRefusedAndOnlyThatRequestEnds) {
    AudioManager& m = Make();
    m.Play(Sound::Glass);
    std::vector<std::string> lines;
    auto old = engine::Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    m.Play(Sound::Fire);
    m.Play(Sound::Chainsaw);
    EXPECT_EQ(m.GetClipFromType(Sound::Fire), nullptr);
    // The sink writes to a local vector, so the old one goes back before the first ASSERT, which
    // could leave the test early.
    engine::Log::SetSink(old);
    // One line for each refused Play and one for the GetClipFromType lookup, which logs as well.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Not implemented"), std::string::npos);
    EXPECT_NE(lines[0].find("Fire"), std::string::npos);
    EXPECT_NE(lines[1].find("Chainsaw"), std::string::npos);
    // What was playing goes on, and the next request is served.
    EXPECT_EQ(Effects(m).clip, game::SoundData::Default().GlassCrush);
    EXPECT_TRUE(Effects(m).isPlaying());
    m.Play(Sound::CoinPickUp);
    EXPECT_EQ(Effects(m).clip, game::SoundData::Default().CoinPickUp);
    // Refused requests count too: Glass, Fire, Chainsaw and CoinPickUp make 4, while the lookup
    // adds nothing.
    EXPECT_EQ(m.PlayCount(), 4);
}

TEST_F(AudioManagerTest, TwoEffectsInOneFrameLeaveOnlyTheSecond) {
    AudioManager& m = Make();
    m.Play(Sound::CoinPickUp);
    m.Play(Sound::Laser);
    e.Frame(1 / 60.f);
    EXPECT_EQ(Effects(m).clip, game::SoundData::Default().LazerHit);
    // A frame is about 0.0167 s, so the second sound started from its beginning and has advanced
    // by one frame at most.
    EXPECT_LT(Effects(m).time(), 0.02f);
}

TEST_F(AudioManagerTest, MusicSwitchesAndTheMenuMusicIsNotRestartedWhilePlaying) {
    AudioManager& m = Make();
    e.RunFrames(30);
    float t = Music(m).time();
    // The music must be well under way, or a restart at 0 could not be told from no restart.
    EXPECT_GT(t, 0.4f);
    m.PlayMenuBackGroundMusic();
    EXPECT_FLOAT_EQ(Music(m).time(), t);  // not restarted
    m.PlayGameBackGroundMusic();
    EXPECT_EQ(Music(m).clip, game::SoundData::Default().GameBackGroundMusic);
    EXPECT_EQ(Music(m).time(), 0);
    EXPECT_FALSE(m._isMenuBackGroundMusicPlaying);
    m.PlayMenuBackGroundMusic();
    EXPECT_EQ(Music(m).clip, game::SoundData::Default().MenuBackGroundMusic);
}

TEST_F(AudioManagerTest, WinMusicStopsTheGameMusicAndTheMenuMusicFollowsWhenItEnds) {
    game::SoundData d = game::SoundData::Default();
    // 4 * 44100 samples at 44100 a second; silence will do, since only the length matters here.
    d.WinMusic = engine::AudioClip::Create("win", std::vector<float>(4 * 44100, 0.0f));  // 4 s
    AudioManager& m = Make(d);
    m.PlayGameBackGroundMusic();
    e.RunFrames(10);
    m.Play(Sound::WinMusic);
    EXPECT_FALSE(Music(m).isPlaying());
    // The condition is never true, so this runs for the full 3.9 s and stops just short of the
    // clip's end. The next 0.15 s reach 4.05 s, past the end, which leaves the menu music about
    // 0.05 s in.
    e.RunUntil([] { return false; }, 3.9f);
    EXPECT_FALSE(Music(m).isPlaying());
    e.RunUntil([] { return false; }, 0.15f);
    EXPECT_TRUE(Music(m).isPlaying());
    EXPECT_EQ(Music(m).clip, d.MenuBackGroundMusic);
    EXPECT_LT(Music(m).time(), 0.1f);  // from its beginning
}

// A request for the menu music is ignored while it plays. Here it is the current music when the
// win clip starts, so the request that follows the clip must not be taken for a repeat. The clip
// lasts 1 s and the run 1.1 s.
TEST_F(AudioManagerTest, WinMusicDuringTheMenuMusicStillBringsTheMenuMusicBack) {
    game::SoundData d = game::SoundData::Default();
    d.WinMusic = engine::AudioClip::Create("win", std::vector<float>(44100, 0.0f));
    AudioManager& m = Make(d);
    m.Play(Sound::WinMusic);
    e.RunUntil([] { return false; }, 1.1f);
    EXPECT_TRUE(Music(m).isPlaying());
}

TEST_F(AudioManagerTest, ASecondManagerStaysSilentAndTheFirstKeepsPlaying) {
    AudioManager& first = Make();
    std::vector<std::string> lines;
    auto old = engine::Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    Make();
    engine::Log::SetSink(old);
    // The second manager is gone from the object search only once a frame has run. The sink is
    // restored before that, so the single line counted comes from the waking itself.
    e.Frame(1 / 60.f);
    EXPECT_EQ(AudioManager::Instance.get(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(AudioManagerTest, EveryClipGoesThroughTheMixerOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable has to be set while the audio system opens its device, and is cleared at
    // once so that later tests do not inherit it. The mixer is added before the manager so that
    // the menu music already goes through it.
    auto& mixer = e.AddSystem<engine::AudioSystem>(engine::AudioSystem::Output::Device);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(mixer.hasDevice());
    AudioManager& m = Make();
    EXPECT_EQ(mixer.mixingChannels(), 1);  // the menu music
    // Values 0 to 14 are the thirteen sounds with a clip plus Fire and Chainsaw, which have none
    // and are skipped.
    for (int i = 0; i < 15; ++i) {
        auto sound = static_cast<Sound>(i);
        if (sound == Sound::Fire || sound == Sound::Chainsaw) continue;
        m.Play(sound);
        EXPECT_TRUE(Effects(m).isPlaying()) << AudioManager::Name(sound);
        // At least 1 rather than 2, because WinMusic stops the background music and leaves the
        // effect alone in the mixer.
        EXPECT_GE(mixer.mixingChannels(), 1) << AudioManager::Name(sound);
        e.Frame(1 / 60.f);
    }
}

}  // namespace
