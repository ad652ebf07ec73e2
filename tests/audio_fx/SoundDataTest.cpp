// The synthesised clip set: every clip sounds (loud enough, never clipping), starts and ends
// without a click, music loops join seamlessly, and no two clips sound alike.
// With RAGFALL_SOUND_DIR set, each clip is also written there as a WAV file to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "audio_fx/SoundData.h"
#include "audio_fx/WeaponSounds.h"
#include "platform/audio/WavFile.h"

namespace {

// Reduces each clip to a few numbers and holds them against limits. Measure fills a Stats from the
// samples; the two clean-sound tests check level, length and the ends of each clip, and the
// pairwise test compares length, brightness and noisiness. The last test checks how the default
// set is shared and that a new synthesis gives the same samples.
struct Stats {
    float peak = 0, rms = 0, maxStep = 0, zeroCrossRate = 0, centroid = 0, length = 0;
};

Stats Measure(const engine::AudioClip& c) {
    const auto& d = c.data();
    Stats s;
    s.length = c.length();
    double sum = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        s.peak = std::max(s.peak, std::abs(d[i]));
        sum += static_cast<double>(d[i]) * d[i];
        if (i) {
            // The largest jump between neighbouring samples, used later as the measure of how big
            // a step at a music loop's join may be.
            s.maxStep = std::max(s.maxStep, std::abs(d[i] - d[i - 1]));
            // Counts changes of sign, with 0 taken as positive: -0.1, 0, 0.2 is one crossing.
            crossings += (d[i - 1] < 0) != (d[i] < 0);
        }
    }
    s.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(d.size(), 1))));
    s.zeroCrossRate = static_cast<float>(crossings) / std::max(s.length, 1e-3f);
    // Spectral centroid from a few probe frequencies (Goertzel), over the loudest tenth of a second.
    std::size_t window = std::min<std::size_t>(d.size(), 4410), best = 0;
    // Below any possible energy, so the first window is taken even when it is silent.
    double bestEnergy = -1;
    // Windows overlap by half, starting at 0, 2205, 4410 and so on for a full window, so a loud
    // moment on one window's edge lies inside the next. A clip shorter than 4410 samples is one
    // window.
    for (std::size_t at = 0; at + window <= d.size(); at += window / 2) {
        double e = 0;
        for (std::size_t i = at; i < at + window; ++i) e += static_cast<double>(d[i]) * d[i];
        if (e > bestEnergy) bestEnergy = e, best = at;
    }
    double weighted = 0, total = 0;
    // Each probe is 1.12 times the last (50, 56, 62.72 and on), which spaces them evenly by pitch
    // and covers the range in 49 steps.
    for (float hz = 50; hz < 12000; hz *= 1.12f) {
        double w = 2 * std::cos(2 * 3.14159265358979 * hz / c.frequency()), s1 = 0, s2 = 0;
        for (std::size_t i = best; i < best + window; ++i) {
            double s0 = d[i] + w * s1 - s2;
            // s2 must take the old s1 before s1 is replaced; the recurrence needs the last two
            // values.
            s2 = s1, s1 = s0;
        }
        // The squared strength at this frequency, whatever its phase. The centroid is the mean
        // frequency weighted by it: equal power at 50 and 56 Hz alone would give 53.
        double power = s1 * s1 + s2 * s2 - w * s1 * s2;
        weighted += power * hz, total += power;
    }
    s.centroid = total > 0 ? static_cast<float>(weighted / total) : 0;
    return s;
}

// Must keep the order of SoundData::All(), since the test uses one index for both and takes the
// first two entries as music.
const char* const kNames[] = {"MenuBackGroundMusic", "GameBackGroundMusic", "CoinPickUp", "SkinPickUp",
                              "WinMusic", "Death", "GunShot", "MultiplyCollision", "FinishDoublingCollision",
                              "StartPunch", "CoinGetting", "GlassCrush", "GunFiring", "LazerHit", "Parachute",
                              "Saw", "Air"};

TEST(SoundDataTest, EveryClipSoundsCleanlyAndMusicLoopsSeamlessly) {
    const game::SoundData& data = game::SoundData::Default();
    auto clips = data.All();
    const char* dir = std::getenv("RAGFALL_SOUND_DIR");
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Stops the test here, as the clip is dereferenced next; the EXPECT checks below let it go
        // on, so a clip that fails them is still written out for listening.
        ASSERT_NE(clips[i], nullptr) << kNames[i];
        const engine::AudioClip& c = *clips[i];
        EXPECT_EQ(c.name(), kNames[i]);
        Stats s = Measure(c);
        const bool music = i < 2;
        EXPECT_LE(s.peak, 0.95f) << kNames[i];
        EXPECT_GE(s.peak, 0.5f) << kNames[i];
        EXPECT_GT(s.rms, 0.03f) << kNames[i];
        EXPECT_GT(s.length, music ? 6.0f : 0.1f) << kNames[i];
        EXPECT_LT(s.length, music ? 20.0f : 3.0f) << kNames[i];
        const auto& d = c.data();
        // A loop may jump at its join by 0.05 or by its own largest step, whichever is more: with
        // a largest step of 0.2, a jump of 0.15 passes. Other clips must begin and end near zero.
        if (music) {
            // The end runs into the start like any two neighbouring samples.
            EXPECT_LT(std::abs(d.front() - d.back()), std::max(0.05f, s.maxStep)) << kNames[i];
        } else {
            EXPECT_LT(std::abs(d.front()), 0.01f) << kNames[i];
            EXPECT_LT(std::abs(d.back()), 0.01f) << kNames[i];
        }
        if (dir) engine::WavFile::Write(std::string(dir) + "/" + kNames[i] + ".wav", c);
        if (dir)
            std::printf("%-24s %5.2fs peak %.2f rms %.3f zc/s %6.0f centroid %6.0f Hz\n", kNames[i], s.length, s.peak,
                        s.rms, s.zeroCrossRate, s.centroid);
    }
}

TEST(SoundDataTest, EveryWeaponClipSoundsCleanly) {
    const char* dir = std::getenv("RAGFALL_SOUND_DIR");
    for (const auto& clip : game::WeaponSounds::Default().All()) {
        ASSERT_NE(clip, nullptr);
        Stats s = Measure(*clip);
        EXPECT_LE(s.peak, 0.95f) << clip->name();
        EXPECT_GE(s.peak, 0.5f) << clip->name();
        EXPECT_GT(s.rms, 0.03f) << clip->name();
        EXPECT_GT(s.length, 0.1f) << clip->name();
        EXPECT_LT(s.length, 3.0f) << clip->name();
        EXPECT_LT(std::abs(clip->data().front()), 0.01f) << clip->name();
        EXPECT_LT(std::abs(clip->data().back()), 0.01f) << clip->name();
        if (dir) engine::WavFile::Write(std::string(dir) + "/" + clip->name() + ".wav", *clip);
    }
}

// The game's sounds and the weapons' together: a weapon must not sound like a coin.
TEST(SoundDataTest, NoTwoClipsSoundAlike) {
    std::vector<engine::AudioClipPtr> clips;
    for (auto& c : game::SoundData::Default().All()) clips.push_back(c);
    for (auto& c : game::WeaponSounds::Default().All()) clips.push_back(c);
    std::vector<Stats> stats;
    for (auto& c : clips) stats.push_back(Measure(*c));
    // b starts after a, so each pair is compared once and no clip with itself.
    for (std::size_t a = 0; a < stats.size(); ++a)
        for (std::size_t b = a + 1; b < stats.size(); ++b) {
            // Alike means: about as long, as bright and as noisy.
            auto near = [](float x, float y, float tolerance) { return std::abs(x - y) <= tolerance * std::max(x, y); };
            // The tolerance is a share of the larger value: 1.0 s and 0.9 s are near, 1.0 s and
            // 0.8 s are not. All three measures must be near, so a clear difference in one is
            // enough to tell two clips apart.
            bool alike = near(stats[a].length, stats[b].length, 0.15f) && near(stats[a].centroid, stats[b].centroid, 0.15f) &&
                         near(stats[a].zeroCrossRate, stats[b].zeroCrossRate, 0.15f);
            EXPECT_FALSE(alike) << clips[a]->name() << " and " << clips[b]->name();
        }
}

TEST(SoundDataTest, TheSetIsMadeOnceAndShared) {
    EXPECT_EQ(game::SoundData::Default().WinMusic, game::SoundData::Default().WinMusic);
    // A new set has its own clip objects, so the pointers differ while the samples must match
    // exactly; any randomness in the synthesis has to repeat from run to run.
    game::SoundData fresh = game::SoundData::Synthesize();
    EXPECT_NE(fresh.WinMusic, game::SoundData::Default().WinMusic);
    EXPECT_EQ(fresh.WinMusic->data(), game::SoundData::Default().WinMusic->data());  // the same sound each time
}

}  // namespace
