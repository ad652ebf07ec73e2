#pragma once
// The small synthesiser the game's sounds and music are made with at start-up: oscillators,
// seeded noise, envelopes, filters and a mixing buffer that can wrap around (seamless loops).
// Mono, 44.1 kHz, floats in -1..1.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace game {

class Synth {
public:
    static constexpr int kRate = 44100;
    static constexpr float kTwoPi = 6.28318530718f;
    using Buffer = std::vector<float>;

    enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

    struct Envelope {
        float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
        // Level at `t` seconds of a note held for `hold` seconds (attack, decay to sustain, release).
        float At(float t, float hold) const;
        float length(float hold) const { return hold + release; }
    };

    struct Note {
        float start = 0;    // seconds
        float hold = 0.2f;  // seconds before the release
        float hz = 440;
        float gain = 0.3f;
        Wave wave = Wave::Sine;
        Envelope env;
        float vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
        float glideTo = 0;                      // Hz reached at the end of the hold, 0: no glide
        float detune = 0;                       // cents of a second oscillator, 0: one oscillator
        float brightness = 1;                   // 0..1: a one-pole low-pass on the note itself
    };

    static float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
    static int Samples(float seconds) { return static_cast<int>(seconds * kRate + 0.5f); }
    static float Oscillator(Wave w, float phase);  // phase in cycles

    // Adds a note into `out`; with `wrap`, what passes the end continues at the start.
    static void AddNote(Buffer& out, const Note& n, bool wrap = false);
    // Adds `in` scaled by `gain` at `start` seconds; wrapping as above.
    static void Mix(Buffer& out, const Buffer& in, float start, float gain = 1, bool wrap = false);

    static Buffer Silence(float seconds) { return Buffer(static_cast<std::size_t>(Samples(seconds)), 0.0f); }
    // A kick drum: a sine falling fast in pitch, with a short click.
    static Buffer Kick(float from = 140, float to = 45, float length = 0.22f);
    // Band-passed noise with a sharp attack and an exponential decay (`decay` per second).
    static Buffer NoiseHit(float length, std::uint32_t seed, float centre, float q, float decay);

    // Deterministic white noise.
    static Buffer Noise(float seconds, std::uint32_t seed);
    // One-pole filters, in place; cutoff in Hz (a function of time for sweeps).
    static void LowPass(Buffer& b, const std::function<float(float)>& cutoff);
    static void LowPass(Buffer& b, float cutoff) { LowPass(b, [cutoff](float) { return cutoff; }); }
    static void HighPass(Buffer& b, float cutoff);
    // Resonant band-pass (biquad), centre a function of time.
    static void BandPass(Buffer& b, const std::function<float(float)>& centre, float q);
    // Multiplies by `gain(t)`.
    static void Shape(Buffer& b, const std::function<float(float)>& gain);
    // An oscillator whose frequency follows hz(t), seconds long.
    static Buffer Sweep(Wave w, float seconds, const std::function<float(float)>& hz);

    // Short fades at both ends (no clicks) and the loudest sample scaled to `peak`.
    static void Finish(Buffer& b, float peak, float fadeIn = 0.002f, float fadeOut = 0.01f);
    // Scales to `peak` only (loops must not fade).
    static void Normalize(Buffer& b, float peak);
    // Gentle saturation that keeps a busy mix below 1.
    static void SoftClip(Buffer& b);
    // A finished buffer as a mono clip at kRate.
    static engine::AudioClipPtr Clip(const char* name, Buffer b);
    // A feedback echo, wrapping for loops.
    static void Echo(Buffer& b, float delay, float feedback, float mix, bool wrap = false);
};

}  // namespace game
