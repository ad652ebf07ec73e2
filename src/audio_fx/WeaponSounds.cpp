/*
 * Builds each weapon clip from layers of swept noise, drum hits, sines and motor tones. The
 * helpers at the top make single layers, and one function per clip places them in time with Mix
 * and ends with Finish, which trims silence and sets the level. The seeds are fixed, so every run
 * gives the same sounds. Synthesize makes a full set of clips, and Default keeps one set for
 * everybody.
 */
#include "audio_fx/WeaponSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio_fx/Synth.h"

namespace game {

namespace {

using Buffer = Synth::Buffer;
using Wave = Synth::Wave;

// Air cut by something fast: band-passed noise whose centre falls from `from` to `to` Hz.
Buffer Whoosh(float length, std::uint32_t seed, float from, float to) {
    Buffer b = Synth::Noise(length, seed);
    // The fall is scaled to the length, so it is all but complete at the end whatever the
    // duration: from 7000 to 1500 Hz it has reached about 1774 Hz halfway.
    Synth::BandPass(b, [=](float t) { return to + (from - to) * std::exp(-t * 6 / length); }, 1.6f);
    // Half a sine wave: silent at both ends and loudest in the middle, so layers can be placed
    // anywhere without a click.
    Synth::Shape(b, [=](float t) { return std::sin(std::min(t / length, 1.0f) * 3.14159f); });
    return b;
}

// A struck piece of metal: a few inharmonic sines fading out.
void Ring(Buffer& out, float start, float hz, float gain, float decay) {
    // Each row is a frequency multiple and a share of the gain. A ring at 2300 Hz also sounds at
    // 6348 and 12420 Hz.
    const float partials[][2] = {{1, 1}, {2.76f, 0.5f}, {5.4f, 0.25f}};
    for (auto& p : partials) {
        Synth::Note n;
        n.start = start;
        n.hz = hz * p[0];
        n.gain = gain * p[1];
        n.hold = 0.002f;
        // After the 2 ms hold the release is the audible ring, and higher partials die sooner: a
        // decay of 0.45 s becomes about 0.16 and 0.08 s for the upper two.
        n.env = {0.001f, 0, 1, decay / p[0]};
        Synth::AddNote(out, n);
    }
}

// Random short clicks scattered over `length` seconds (crackle, rattle, debris).
void Scatter(Buffer& out, float start, float length, int count, std::uint32_t seed, float centre, float gain) {
    std::uint32_t x = seed;
    for (int i = 0; i < count; ++i) {
        x = x * 1664525u + 1013904223u;
        float when = start + static_cast<float>(x % 10000) / 10000.0f * length;
        // A second draw keeps pitch independent of time. It gives 0.6 to 1.6 times the centre,
        // seeds the click's noise and sets its loudness between 0.5 and 1 times `gain`.
        x = x * 1664525u + 1013904223u;
        float hz = centre * (0.6f + static_cast<float>(x % 1000) / 1000.0f);
        Buffer click = Synth::NoiseHit(0.05f, x, hz, 3, 90);
        Synth::Mix(out, click, when, gain * (0.5f + static_cast<float>(x % 7) / 12.0f));
    }
}

// A two-stroke motor: a buzzing saw wave at `hz(t)` with its firing pulses.
Buffer Motor(float length, const std::function<float(float)>& hz) {
    Buffer b = Synth::Sweep(Wave::Saw, length, hz);
    // The square wave runs at half the motor's frequency, which puts a slower beat under the saw.
    Buffer pulse = Synth::Sweep(Wave::Square, length, [&](float t) { return hz(t) * 0.5f; });
    Synth::Mix(b, pulse, 0, 0.35f);
    // The cutoff follows the speed, so the motor brightens as it revs: 2436 Hz at 128 Hz.
    Synth::LowPass(b, [&](float t) { return 900 + 12 * hz(t); });
    return b;
}

Buffer KatanaSlice() {
    Buffer out = Synth::Silence(0.6f);
    // The swish peaks at 0.14 s, just before the cut lands at 0.16 s, and the ring fades out by
    // about 0.5 s, inside the buffer.
    Synth::Mix(out, Whoosh(0.28f, 11, 7000, 1500), 0, 0.9f);
    Ring(out, 0.05f, 2300, 0.12f, 0.45f);
    Synth::Mix(out, Synth::NoiseHit(0.12f, 12, 900, 0.8f, 35), 0.16f, 0.5f);  // the cut
    Synth::Finish(out, 0.8f, 0.002f, 0.04f);
    return out;
}

Buffer NunchuckHit() {
    Buffer out = Synth::Silence(0.5f);
    // Three swishes start 70 ms apart and last 90 ms, so they overlap into one whirr that runs
    // into the knock at 0.22 s. Separate seeds keep them from being copies of each other.
    for (int i = 0; i < 3; ++i) Synth::Mix(out, Whoosh(0.09f, 20 + static_cast<std::uint32_t>(i), 4000, 1800), 0.07f * i, 0.5f);
    Synth::Mix(out, Synth::Kick(420, 160, 0.12f), 0.22f, 0.8f);
    Synth::Mix(out, Synth::NoiseHit(0.1f, 23, 1600, 1.5f, 50), 0.22f, 0.7f);
    Synth::Finish(out, 0.85f, 0.002f, 0.04f);
    return out;
}

Buffer ChainsawWindUp() {
    constexpr float length = 1.8f;
    Buffer out = Synth::Silence(length);
    Synth::Mix(out, Whoosh(0.25f, 31, 1200, 400), 0, 0.6f);  // the cord
    // Time here counts from the motor's own start. The pitch climbs from 38 to 118 Hz in 1.2 s
    // with a 6 Hz wobble, and the motor is 0.2 s shorter than the buffer because it is mixed in
    // after the cord.
    Buffer motor = Motor(length - 0.2f, [](float t) { return 38 + 80 * std::min(1.0f, t / 1.2f) + 6 * std::sin(Synth::kTwoPi * 5 * t); });
    Synth::Shape(motor, [](float t) { return std::min(1.0f, t * 4); });
    Synth::Mix(out, motor, 0.2f, 0.7f);
    Synth::Finish(out, 0.75f, 0.005f, 0.1f);
    return out;
}

Buffer ChainsawCutting() {
    // Being constexpr lets the lambdas below read the length without capturing it.
    constexpr float length = 1.5f;
    // The pitch sags from 128 to about 110 Hz halfway and recovers, with a 5 Hz flutter on top.
    Buffer out = Motor(length, [](float t) { return 128 - 18 * std::sin(std::min(t / length, 1.0f) * 3.14159f) + 5 * std::sin(Synth::kTwoPi * 9 * t); });
    Buffer bite = Synth::Noise(length, 37);
    Synth::BandPass(bite, [](float t) { return 2600 + 900 * std::sin(Synth::kTwoPi * 11 * t); }, 1.4f);
    Synth::Mix(out, bite, 0, 0.45f);
    Synth::Finish(out, 0.8f, 0.01f, 0.1f);
    return out;
}

Buffer ShotgunShot() {
    Buffer out = Synth::Silence(0.75f);
    Synth::Mix(out, Synth::Kick(240, 48, 0.45f), 0, 1.0f);
    Buffer crack = Synth::Noise(0.5f, 41);
    // The noise starts bright, near 7600 Hz, and dulls quickly towards 600 Hz, while its level is
    // full after a third of a millisecond.
    Synth::LowPass(crack, [](float t) { return 600 + 7000 * std::exp(-t * 14); });
    Synth::Shape(crack, [](float t) { return std::exp(-t * 9) * std::min(1.0f, t * 3000); });
    Synth::Mix(out, crack, 0, 0.9f);
    // The pump: two dry clacks.
    Synth::Mix(out, Synth::NoiseHit(0.05f, 42, 2400, 2, 120), 0.48f, 0.35f);
    // Both clacks come after the boom's 0.45 s and finish by 0.63 s, inside the 0.75 s buffer.
    Synth::Mix(out, Synth::NoiseHit(0.05f, 43, 1900, 2, 120), 0.58f, 0.4f);
    Synth::Finish(out, 0.9f, 0.001f, 0.03f);
    return out;
}

Buffer GrenadeShot() {
    Buffer out = Synth::Silence(0.5f);
    Synth::Mix(out, Synth::Kick(150, 55, 0.35f), 0, 1.0f);
    Synth::Mix(out, Synth::NoiseHit(0.3f, 51, 500, 0.7f, 16), 0, 0.6f);
    Synth::Mix(out, Whoosh(0.3f, 52, 2500, 700), 0.05f, 0.3f);
    Synth::Finish(out, 0.85f, 0.001f, 0.04f);
    return out;
}

Buffer Explosion() {
    constexpr float length = 1.8f;
    Buffer out = Synth::Silence(length);
    Synth::Mix(out, Synth::Kick(110, 24, 1.6f), 0, 1.0f);
    Buffer roar = Synth::Noise(length, 61);
    Synth::LowPass(roar, [](float t) { return 150 + 3500 * std::exp(-t * 4); });
    Synth::Shape(roar, [](float t) { return std::exp(-t * 2.4f) * std::min(1.0f, t * 800); });
    Synth::Mix(out, roar, 0, 1.0f);
    Scatter(out, 0.15f, 1.0f, 24, 62, 3000, 0.12f);  // debris
    // The full-strength blast and roar can add up beyond 1. Saturation depends on level, so it has
    // to act on the raw sum before Finish rescales it.
    Synth::SoftClip(out);
    Synth::Finish(out, 0.95f, 0.001f, 0.1f);
    return out;
}

Buffer ChainSwish() {
    Buffer out = Synth::Silence(0.7f);
    Synth::Mix(out, Whoosh(0.5f, 71, 2200, 400), 0, 1.0f);
    Scatter(out, 0.0f, 0.45f, 14, 72, 5200, 0.18f);  // links rattling
    Synth::Finish(out, 0.75f, 0.005f, 0.05f);
    return out;
}

Buffer CanisterBurst() {
    constexpr float length = 1.4f;
    Buffer out = Synth::Silence(length);
    Synth::Mix(out, Synth::NoiseHit(0.15f, 81, 1300, 1.2f, 30), 0, 0.7f);  // the can splits
    Buffer whoosh = Synth::Noise(length - 0.05f, 82);
    // The cutoff rises to about 2090 Hz at 0.25 s and then sinks, so the whoosh opens up and dies
    // down.
    Synth::LowPass(whoosh, [](float t) { return 300 + 2600 * std::min(1.0f, t * 4) * std::exp(-t * 1.5f); });
    Synth::Shape(whoosh, [](float t) { return std::min(1.0f, t * 12) * std::exp(-t * 2.2f); });
    Synth::Mix(out, whoosh, 0.05f, 1.0f);
    Synth::Mix(out, Synth::Kick(90, 35, 0.8f), 0.05f, 0.6f);
    Synth::Finish(out, 0.9f, 0.002f, 0.1f);
    return out;
}

Buffer Fire() {
    constexpr float length = 2.5f;
    Buffer out = Synth::Noise(length, 91);
    Synth::LowPass(out, [](float t) { return 500 + 200 * std::sin(Synth::kTwoPi * 0.7f * t); });
    Synth::Shape(out, [](float t) { return 0.5f + 0.15f * std::sin(Synth::kTwoPi * 1.3f * t); });
    // Stopping 0.1 s early leaves room for the last 50 ms click to end inside the buffer.
    Scatter(out, 0, length - 0.1f, 60, 92, 2500, 0.25f);  // crackle
    Synth::Finish(out, 0.6f, 0.05f, 0.3f);
    return out;
}

Buffer Tear() {
    constexpr float length = 0.7f;
    Buffer out = Synth::Noise(length, 101);
    Synth::BandPass(out, [](float t) { return 900 + 1800 * t; }, 1.2f);
    std::uint32_t x = 7;
    // Relies on Shape calling once per sample in order. The state is captured by reference, so it
    // advances from call to call, and about 64% of the samples (top byte 91 to 255) stay at full
    // level.
    Synth::Shape(out, [&x](float t) {
        x = x * 1664525u + 1013904223u;
        float grain = (x >> 24) > 90 ? 1.0f : 0.3f;  // fibres giving way one after another
        return grain * std::min(1.0f, t * 60) * std::exp(-t * 3.5f);
    });
    Synth::Mix(out, Synth::Kick(200, 80, 0.15f), 0.5f, 0.5f);  // the arm comes free
    Synth::Finish(out, 0.8f, 0.002f, 0.04f);
    return out;
}

Buffer CrossbowShot() {
    Buffer out = Synth::Silence(0.5f);
    Synth::Note twang;
    twang.hz = 150;
    twang.glideTo = 120;
    // The glide ends with the hold, so the pitch drops to 120 Hz in the first 20 ms and the long
    // release rings there.
    twang.hold = 0.02f;
    twang.gain = 0.5f;
    twang.wave = Wave::Triangle;
    twang.env = {0.001f, 0, 1, 0.35f};
    Synth::AddNote(out, twang);
    Synth::Mix(out, Synth::NoiseHit(0.06f, 111, 3000, 1.5f, 80), 0, 0.5f);
    Synth::Mix(out, Whoosh(0.2f, 112, 5000, 2000), 0.02f, 0.3f);
    Synth::Finish(out, 0.75f, 0.001f, 0.04f);
    return out;
}

}  // namespace

WeaponSounds WeaponSounds::Synthesize() {
    WeaponSounds s;
    // The game:: prefix is needed because inside this struct the plain name means the clip field,
    // which hides the function.
    s.KatanaSlice = Synth::Clip("KatanaSlice", game::KatanaSlice());
    s.NunchuckHit = Synth::Clip("NunchuckHit", game::NunchuckHit());
    s.ChainsawWindUp = Synth::Clip("ChainsawWindUp", game::ChainsawWindUp());
    s.ChainsawCutting = Synth::Clip("ChainsawCutting", game::ChainsawCutting());
    s.ShotgunShot = Synth::Clip("ShotgunShot", game::ShotgunShot());
    s.GrenadeShot = Synth::Clip("GrenadeShot", game::GrenadeShot());
    s.Explosion = Synth::Clip("Explosion", game::Explosion());
    s.ChainSwish = Synth::Clip("ChainSwish", game::ChainSwish());
    s.CanisterBurst = Synth::Clip("CanisterBurst", game::CanisterBurst());
    s.Fire = Synth::Clip("Fire", game::Fire());
    s.Tear = Synth::Clip("Tear", game::Tear());
    s.CrossbowShot = Synth::Clip("CrossbowShot", game::CrossbowShot());
    return s;
}

const WeaponSounds& WeaponSounds::Default() {
    // The first call pays for the synthesis; later calls return the same set, and the reference
    // stays valid until the program shuts down.
    static const WeaponSounds sounds = Synthesize();
    return sounds;
}

}  // namespace game
