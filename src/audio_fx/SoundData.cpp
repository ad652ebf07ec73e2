/*
 * Builds the game's two music loops and its sound effects from code. Each builder starts from a
 * buffer of silence, noise or a sweep, layers notes and hits into it at times in seconds, and sets
 * the final level last, with Normalize for the loops and Finish for the rest. Synthesize runs the
 * builders and wraps the results as named clips. Default does that once, on its first call, and
 * hands out the same set afterwards; IsMade tells whether that has happened without causing it.
 */
#include "audio_fx/SoundData.h"

#include <algorithm>
#include <cmath>

#include "audio_fx/Synth.h"

namespace game {

namespace {

using Buffer = Synth::Buffer;
using Wave = Synth::Wave;
using Note = Synth::Note;

// A bell: a sine with a few inharmonic partials, each fading faster than the one below.
void Bell(Buffer& out, float start, float hz, float gain, float decay, bool wrap = false) {
    // Pairs of frequency ratio and relative gain. For a bell at 880 Hz the second partial sounds
    // at 1760 Hz with 0.45 of the gain.
    const float partials[][2] = {{1, 1}, {2.0f, 0.45f}, {3.01f, 0.25f}, {4.2f, 0.12f}};
    for (auto& p : partials) {
        Note n;
        n.start = start;
        n.hz = hz * p[0];
        n.gain = gain * p[1];
        n.hold = 0.002f;
        // Dividing by the ratio makes high partials die first: with a decay of 0.9 s the second
        // gets 0.45 s and the fourth about 0.21 s.
        n.env = {0.002f, 0, 1, decay / p[0]};
        Synth::AddNote(out, n, wrap);
    }
}

// Converts musical time to seconds, so changing bpm moves the notes placed through at() together.
// At 92 a beat is about 0.652 s, and at(2.5) about 1.63 s.
struct Grid {
    float bpm;
    float beat() const { return 60.0f / bpm; }
    float at(float beats) const { return beats * beat(); }
};

// ---------------------------------------------------------------- music

// Calm and bright: C, Am, F, G at 92 beats a minute, a soft pad, plucked arpeggios and a shaker.
Buffer MenuMusic() {
    // Four bars of four beats give 16 beats, about 10.4 s. The chords and roots tables have one
    // row per bar, so changing the number of bars means changing both.
    const Grid g{92};
    const int bars = 4;
    Buffer out = Synth::Silence(g.at(4 * bars));
    const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    const int roots[4] = {36, 33, 29, 31};
    for (int bar = 0; bar < bars; ++bar) {
        const float t0 = g.at(4.0f * bar);
        for (int k = 0; k < 4; ++k) {
            Note pad;
            pad.start = t0;
            // The hold stops 0.05 s short of the bar, about 2.56 s, and the release then overlaps
            // the next chord. In the last bar it runs past the buffer's end, so this loop passes
            // true for wrap.
            pad.hold = g.at(4) - 0.05f;
            pad.hz = Synth::MidiToHz(static_cast<float>(chords[bar][k]));
            pad.gain = 0.05f;
            pad.wave = Wave::Triangle;
            pad.detune = 9;
            pad.brightness = 0.25f;
            pad.env = {0.35f, 0.5f, 0.8f, 0.7f};
            Synth::AddNote(out, pad, true);
        }
        // Two bass notes a bar: the root on the first beat, then seven semitones up, a fifth, on
        // the third. In the first bar that is 36, then 43.
        for (int half = 0; half < 2; ++half) {
            Note bass;
            bass.start = t0 + g.at(2.0f * half);
            bass.hold = g.at(1.6f);
            bass.hz = Synth::MidiToHz(static_cast<float>(roots[bar] + (half ? 7 : 0)));
            bass.gain = 0.22f;
            bass.wave = Wave::Triangle;
            bass.brightness = 0.1f;
            bass.env = {0.01f, 0.3f, 0.6f, 0.25f};
            Synth::AddNote(out, bass, true);
        }
        // Indexes into the bar's chord, one for each half beat. With the octave added below, the
        // first bar plays 72, 76, 79, 83, 79, 76, 79, 83.
        const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int i = 0; i < 8; ++i) {
            Note arp;
            arp.start = t0 + g.at(0.5f * i);
            arp.hold = 0.02f;
            arp.hz = Synth::MidiToHz(static_cast<float>(chords[bar][order[i]] + 12));
            arp.gain = 0.09f;
            arp.wave = Wave::Pulse25;
            arp.brightness = 0.2f;
            arp.env = {0.004f, 0.0f, 1.0f, 0.32f};
            Synth::AddNote(out, arp, true);
        }
        // The extra quarter beat puts the shaker between the plucked notes. Seeds run from 100 to
        // 131, a different one for each hit, and stay the same on every run.
        for (int i = 0; i < 8; ++i) {
            Buffer shaker = Synth::NoiseHit(0.08f, 100 + static_cast<std::uint32_t>(bar * 8 + i), 7000, 1.2f, 60);
            Synth::Mix(out, shaker, t0 + g.at(0.5f * i + 0.25f), i % 2 ? 0.05f : 0.03f, true);
        }
        Synth::Mix(out, Synth::Kick(110, 45, 0.3f), t0, 0.3f, true);
        Synth::Mix(out, Synth::Kick(110, 45, 0.3f), t0 + g.at(2.5f), 0.18f, true);
    }
    // The echo is applied to the finished mix, drums included, at three quarters of a beat, about
    // 0.49 s. Normalize must follow, because the repeats change the peak level.
    Synth::Echo(out, g.at(0.75f), 0.35f, 0.3f, true);
    Synth::Normalize(out, 0.62f);
    return out;
}

// Driving: Am, F, C, G at 124 beats a minute, four-on-the-floor, pumping bass and a hook.
Buffer GameMusic() {
    // 16 beats at about 0.484 s each make a loop of about 7.74 s. The hook further down counts its
    // beats from the start of the loop, not of a bar.
    const Grid g{124};
    const int bars = 4;
    Buffer out = Synth::Silence(g.at(4 * bars));
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int roots[4] = {33, 29, 36, 31};
    for (int bar = 0; bar < bars; ++bar) {
        const float t0 = g.at(4.0f * bar);
        for (int beat = 0; beat < 4; ++beat) {
            Synth::Mix(out, Synth::Kick(), t0 + g.at(static_cast<float>(beat)), 0.55f, true);
            // Beats count from zero, so the clap falls on the second and fourth of the bar, on top
            // of the kick. Its seeds, 7 to 22, stay apart from the hat's, 300 to 315.
            if (beat % 2 == 1) {
                Buffer clap = Synth::NoiseHit(0.2f, 7 + static_cast<std::uint32_t>(bar * 4 + beat), 1700, 0.7f, 22);
                Synth::Mix(out, clap, t0 + g.at(static_cast<float>(beat)), 0.45f, true);
            }
            Buffer hat = Synth::NoiseHit(0.05f, 300 + static_cast<std::uint32_t>(bar * 4 + beat), 8500, 1.5f, 90);
            Synth::Mix(out, hat, t0 + g.at(beat + 0.5f), 0.12f, true);
        }
        for (int i = 0; i < 8; ++i) {
            Note bass;
            bass.start = t0 + g.at(0.5f * i);
            // 0.3 of a beat is about 0.145 s; with the 0.06 s release the note is over before the
            // next one, 0.242 s after its start, which keeps the line pulsing.
            bass.hold = g.at(0.3f);
            // The last note of each bar jumps an octave to lead into the next: in the first bar
            // seven notes of 33, then one of 45.
            bass.hz = Synth::MidiToHz(static_cast<float>(roots[bar] + (i == 7 ? 12 : 0)));
            bass.gain = i % 2 ? 0.24f : 0.15f;  // off-beats louder: the pump against the kick
            bass.wave = Wave::Saw;
            bass.brightness = 0.12f;
            bass.env = {0.005f, 0.12f, 0.5f, 0.06f};
            Synth::AddNote(out, bass, true);
        }
        for (int k = 0; k < 3; ++k) {
            Note pad;
            pad.start = t0;
            pad.hold = g.at(4) - 0.05f;
            // The octave up keeps the pad clear of the bass; the first chord sounds as 69, 72, 76.
            pad.hz = Synth::MidiToHz(static_cast<float>(chords[bar][k] + 12));
            pad.gain = 0.03f;
            pad.wave = Wave::Saw;
            pad.detune = 12;
            pad.brightness = 0.1f;
            pad.env = {0.1f, 0.4f, 0.7f, 0.4f};
            Synth::AddNote(out, pad, true);
        }
    }
    // The hook: (midi, start beat, length in beats).
    const float hook[][3] = {
        {76, 0, 0.5f},  {81, 0.5f, 0.5f},  {84, 1, 0.5f},   {83, 1.5f, 0.5f},  {81, 2, 1},      {76, 3, 0.5f},
        {79, 3.5f, 0.5f}, {81, 4, 0.5f},   {84, 4.5f, 0.5f}, {77, 5, 0.5f},    {81, 5.5f, 0.5f}, {84, 6, 1},
        {86, 7, 0.5f},  {84, 7.5f, 0.5f},  {88, 8, 0.75f},  {86, 8.75f, 0.25f}, {84, 9, 0.5f},   {79, 9.5f, 0.5f},
        {76, 10, 1},    {79, 11, 0.5f},    {84, 11.5f, 0.5f}, {83, 12, 0.5f},   {86, 12.5f, 0.5f}, {79, 13, 0.5f},
        {83, 13.5f, 0.5f}, {86, 14, 1.5f}, {83, 15.5f, 0.5f},
    };
    // The hook fills the 16 beats without a gap, so holding 80 percent of each length is what
    // separates the notes. The second starts at 0.242 s and holds for about 0.194 s.
    for (auto& h : hook) {
        Note lead;
        lead.start = g.at(h[1]);
        lead.hold = g.at(h[2]) * 0.8f;
        lead.hz = Synth::MidiToHz(h[0]);
        lead.gain = 0.1f;
        lead.wave = Wave::Square;
        lead.brightness = 0.3f;
        lead.vibratoHz = 5.5f;
        lead.vibratoDepth = 0.08f;
        lead.env = {0.01f, 0.1f, 0.6f, 0.12f};
        Synth::AddNote(out, lead, true);
    }
    Synth::Echo(out, g.at(0.75f), 0.25f, 0.22f, true);
    // The order matters: the boost pushes the mix, echo included, into the soft clip, and
    // Normalize then sets the final level. Normalizing first would leave that level to the boost
    // and the clip.
    for (float& v : out) v *= 1.4f;
    Synth::SoftClip(out);
    Synth::Normalize(out, 0.66f);
    return out;
}

// A rising fanfare that lands on a bright held chord with a sparkle.
Buffer WinJingle() {
    Buffer out = Synth::Silence(2.8f);
    const int run[] = {72, 76, 79, 84};
    // Four quick steps up a C major chord, 0.11 s apart. The last begins at 0.33 s and its hold
    // ends at 0.42 s, just before the chord lands.
    for (int i = 0; i < 4; ++i) {
        Note n;
        n.start = 0.11f * i;
        n.hold = 0.09f;
        n.hz = Synth::MidiToHz(static_cast<float>(run[i]));
        n.gain = 0.22f;
        n.wave = Wave::Square;
        n.brightness = 0.45f;
        n.env = {0.005f, 0.05f, 0.7f, 0.08f};
        Synth::AddNote(out, n);
    }
    const int chord[] = {60, 64, 67, 72, 76};
    for (int k = 0; k < 5; ++k) {
        Note n;
        // The chord, the kick and the crash share the start 0.46, so move them together. Hold and
        // release end at about 2.56 s, inside the 2.8 s buffer.
        n.start = 0.46f;
        n.hold = 1.2f;
        n.hz = Synth::MidiToHz(static_cast<float>(chord[k]));
        // The top note, k = 4, carries the tune: it is louder, a square wave and has vibrato,
        // while the four below stay plain triangles.
        n.gain = k == 4 ? 0.14f : 0.1f;
        n.wave = k == 4 ? Wave::Square : Wave::Triangle;
        n.brightness = 0.35f;
        n.detune = 7;
        n.vibratoHz = 5;
        n.vibratoDepth = k == 4 ? 0.1f : 0;
        n.env = {0.01f, 0.3f, 0.7f, 0.9f};
        Synth::AddNote(out, n);
    }
    Synth::Mix(out, Synth::Kick(120, 40, 0.4f), 0.46f, 0.5f);
    Buffer crash = Synth::NoiseHit(1.4f, 42, 6000, 0.5f, 3.2f);
    Synth::Mix(out, crash, 0.46f, 0.12f);
    // The six bells are the notes 84, 88, 92, 96, 100 and 104: three steps of four semitones, then
    // the same an octave higher. They start from 0.55 s to 1.15 s.
    for (int i = 0; i < 6; ++i) Bell(out, 0.55f + 0.12f * i, Synth::MidiToHz(static_cast<float>(84 + (i % 3) * 4 + (i / 3) * 12)), 0.07f, 0.6f);
    Synth::Finish(out, 0.85f, 0.002f, 0.05f);
    return out;
}

// ---------------------------------------------------------------- effects

Buffer CoinPickUp() {
    Buffer out = Synth::Silence(0.32f);
    Note a;
    a.hold = 0.06f;
    a.hz = 987.8f;  // B5
    a.gain = 0.3f;
    a.wave = Wave::Square;
    a.brightness = 0.6f;
    a.env = {0.002f, 0.02f, 0.8f, 0.02f};
    Synth::AddNote(out, a);
    // The second note copies the first and keeps its gain, wave and brightness; only the start,
    // hold, pitch and envelope change. It begins as the first is releasing and ends at 0.29 s,
    // within the 0.32 s buffer.
    Note b = a;
    b.start = 0.07f;
    b.hold = 0.12f;
    b.hz = 1318.5f;  // E6
    b.env = {0.002f, 0.05f, 0.6f, 0.1f};
    Synth::AddNote(out, b);
    Synth::Finish(out, 0.7f);
    return out;
}

Buffer SkinPickUp() {
    Buffer out = Synth::Silence(1.1f);
    const int notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) Bell(out, 0.07f * i, Synth::MidiToHz(static_cast<float>(notes[i])), 0.2f, 0.7f);
    Buffer shimmer = Synth::Noise(1.1f, 9);
    // The band's centre climbs with time, from 5000 Hz to 9400 Hz at 1.1 s, following the rising
    // bells.
    Synth::BandPass(shimmer, [](float t) { return 5000 + 4000 * t; }, 4);
    // Half a sine wave: silent at both ends and 0.5 at the middle, 0.55 s. The clamp keeps the
    // angle from passing pi, where the gain would turn negative.
    Synth::Shape(shimmer, [](float t) { return std::sin(std::min(t / 1.1f, 1.0f) * 3.14159f) * 0.5f; });
    Synth::Mix(out, shimmer, 0, 0.15f);
    Synth::Finish(out, 0.75f, 0.002f, 0.05f);
    return out;
}

Buffer Death() {
    Buffer out = Synth::Silence(2.3f);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        Note n;
        // Three falling semitones at 0, 0.38 and 0.76 s. The last note's start, 1.14, is the next
        // step of the same spacing, so change both together.
        n.start = 0.38f * i;
        n.hold = 0.3f;
        n.hz = Synth::MidiToHz(static_cast<float>(notes[i]));
        n.gain = 0.25f;
        n.wave = Wave::Square;
        n.brightness = 0.25f;
        n.env = {0.01f, 0.1f, 0.7f, 0.06f};
        Synth::AddNote(out, n);
    }
    Note last;
    last.start = 1.14f;
    last.hold = 0.8f;
    last.hz = Synth::MidiToHz(64);
    // The final note slides down three semitones, from 64 to 61, instead of holding its pitch like
    // the others.
    last.glideTo = Synth::MidiToHz(61);
    last.gain = 0.25f;
    last.wave = Wave::Square;
    last.brightness = 0.25f;
    last.vibratoHz = 6;
    last.vibratoDepth = 0.25f;
    last.env = {0.01f, 0.2f, 0.7f, 0.3f};
    Synth::AddNote(out, last);
    Synth::Finish(out, 0.6f, 0.002f, 0.05f);
    return out;
}

Buffer GunShot() {  // the cannon: a deep boom with a burst of smoke
    Buffer out = Synth::Silence(1.1f);
    Synth::Mix(out, Synth::Kick(160, 32, 1.0f), 0, 1.0f);
    Buffer blast = Synth::Noise(1.0f, 3);
    // The cutoff falls from 5200 Hz to about 877 Hz after a quarter of a second, so the blast
    // starts sharp and turns to rumble.
    Synth::LowPass(blast, [](float t) { return 200 + 5000 * std::exp(-t * 8); });
    // The second factor ramps up over the first 0.5 ms, so the noise starts from zero instead of
    // with a jump; after that only the decay acts.
    Synth::Shape(blast, [](float t) { return std::exp(-t * 5) * std::min(1.0f, t * 2000); });
    Synth::Mix(out, blast, 0, 0.9f);
    Synth::Finish(out, 0.9f, 0.001f, 0.08f);
    return out;
}

Buffer MultiplyCollision() {  // a clone portal: a rising chorus whoosh with a sparkle on top
    Buffer out = Synth::Silence(0.7f);
    for (int k = 0; k < 3; ++k) {
        // Ratios 1, 1.5 and 2 stack a root, a fifth and an octave. The lowest voice rises from 300
        // to 1200 Hz, the highest from 600 to 2400 Hz.
        float ratio = 1 + 0.5f * k;
        Buffer s = Synth::Sweep(Wave::Triangle, 0.6f, [ratio](float t) { return ratio * (300 + 900 * t / 0.6f); });
        Synth::Shape(s, [](float t) { return std::sin(std::min(t / 0.6f, 1.0f) * 3.14159f); });
        // Higher voices are quieter, 0.25, 0.167 and 0.125, and each enters 10 ms after the one
        // before.
        Synth::Mix(out, s, 0.01f * k, 0.25f / ratio);
    }
    Bell(out, 0.35f, 1760, 0.15f, 0.3f);
    Synth::Finish(out, 0.7f, 0.002f, 0.03f);
    return out;
}

Buffer FinishDoubling() {  // the finish zone: a bright double ding, a fifth apart
    Buffer out = Synth::Silence(1.2f);
    Bell(out, 0, 880, 0.3f, 0.9f);
    Bell(out, 0.12f, 1318.5f, 0.3f, 0.9f);
    Synth::Finish(out, 0.8f, 0.002f, 0.05f);
    return out;
}

Buffer StartPunch() {  // the launch strike: a heavy thump with a slap on top
    Buffer out = Synth::Silence(0.4f);
    Synth::Mix(out, Synth::Kick(180, 50, 0.35f), 0, 1.0f);
    Buffer slap = Synth::Noise(0.12f, 21);
    Synth::LowPass(slap, [](float) { return 2500.0f; });
    // The slap reaches full level in a third of a millisecond and is down to about 0.5 percent
    // when its 0.12 s of noise ends, so the cut is not heard.
    Synth::Shape(slap, [](float t) { return std::exp(-t * 45) * std::min(1.0f, t * 3000); });
    Synth::Mix(out, slap, 0, 0.7f);
    Synth::Finish(out, 0.9f, 0.001f, 0.03f);
    return out;
}

Buffer CoinGetting() {  // one coin of the payout: a short bright tick that repeats well
    Buffer out = Synth::Silence(0.16f);
    Bell(out, 0, 1567.98f, 0.3f, 0.12f);
    Bell(out, 0, 2093.0f, 0.12f, 0.08f);
    Synth::Finish(out, 0.6f, 0.001f, 0.02f);
    return out;
}

Buffer GlassCrush() {
    Buffer out = Synth::Silence(1.0f);
    Buffer crash = Synth::Noise(0.6f, 77);
    Synth::HighPass(crash, 2500);
    Synth::Shape(crash, [](float t) { return std::exp(-t * 9) * std::min(1.0f, t * 2000); });
    Synth::Mix(out, crash, 0, 0.5f);
    // Shards: short high pings scattered over the first half second.
    std::uint32_t x = 12345;
    // Each shard takes two draws from a small generator with a fixed start, first its time, then
    // its pitch, so the scatter is the same on every run. Unsigned overflow wraps and is part of
    // the method. The first draw ends in 868, which puts that shard at about 0.39 s. Pitches span
    // 2500 to 5999 Hz, and later shards are quieter.
    for (int i = 0; i < 18; ++i) {
        x = x * 1664525u + 1013904223u;
        float when = static_cast<float>(x % 1000) / 1000.0f * 0.45f;
        x = x * 1664525u + 1013904223u;
        float hz = 2500 + static_cast<float>(x % 3500);
        Bell(out, when, hz, 0.08f * (1 - when), 0.15f);
    }
    Synth::Finish(out, 0.75f, 0.001f, 0.05f);
    return out;
}

Buffer GunFiring() {
    Buffer out = Synth::Silence(0.45f);
    // The crack and the kick both start at zero, so they are heard as one shot; the crack's 0.4 s
    // fits the 0.45 s buffer.
    Buffer crack = Synth::NoiseHit(0.4f, 55, 1200, 0.6f, 14);
    Synth::Mix(out, crack, 0, 1.0f);
    Synth::Mix(out, Synth::Kick(200, 60, 0.2f), 0, 0.6f);
    Synth::Finish(out, 0.85f, 0.001f, 0.04f);
    return out;
}

Buffer LazerHit() {
    // A falling zap with a buzzing tail: the beam burning in.
    Buffer out = Synth::Sweep(Wave::Saw, 0.5f, [](float t) { return 1900 * std::exp(-t * 6.5f) + 160 + 25 * std::sin(Synth::kTwoPi * 40 * t); });
    // Filtering comes before the zap is mixed in, so only the buzzing layer loses its highs, while
    // the zap keeps its own.
    Synth::LowPass(out, [](float t) { return 6000 * std::exp(-t * 4) + 600; });
    Synth::Shape(out, [](float t) { return std::exp(-t * 5); });
    Buffer zap = Synth::Sweep(Wave::Square, 0.5f, [](float t) { return 2400 * std::exp(-t * 9) + 300; });
    // The factor 0.3 is the zap's level in the mix, since the Mix call below passes no gain.
    Synth::Shape(zap, [](float t) { return 0.3f * std::exp(-t * 12); });
    Synth::Mix(out, zap, 0);
    Synth::Finish(out, 0.7f, 0.002f, 0.03f);
    return out;
}

Buffer Parachute() {  // cloth catching the air: a soft swelling whump
    Buffer out = Synth::Noise(0.8f, 31);
    Synth::LowPass(out, [](float t) { return 300 + 1500 * std::exp(-t * 5); });
    // A 40 ms rise gives the swell, and the decay brings the peak to about 0.84. The body below
    // rises in 50 ms, a little behind the cloth.
    Synth::Shape(out, [](float t) { return std::min(1.0f, t * 25) * std::exp(-t * 4.5f); });
    Buffer body = Synth::Sweep(Wave::Sine, 0.8f, [](float t) { return 90 - 30 * t; });
    Synth::Shape(body, [](float t) { return std::min(1.0f, t * 20) * std::exp(-t * 6); });
    Synth::Mix(out, body, 0, 0.6f);
    Synth::Finish(out, 0.75f, 0.002f, 0.05f);
    return out;
}

Buffer Saw() {  // a spinning blade: a buzzing tone that wobbles with the teeth
    // The pitch swings between 103 and 127 Hz seven times a second. The grind's band moves at the
    // same rate and phase, so both layers wobble as one.
    Buffer out = Synth::Sweep(Wave::Saw, 1.0f, [](float t) { return 115 + 12 * std::sin(Synth::kTwoPi * 7 * t); });
    Synth::LowPass(out, [](float) { return 2200.0f; });
    Buffer grind = Synth::Noise(1.0f, 63);
    Synth::BandPass(grind, [](float t) { return 3000 + 800 * std::sin(Synth::kTwoPi * 7 * t); }, 2);
    Synth::Mix(out, grind, 0, 0.5f);
    // Shaping after the mix makes both layers pulse together, between 0.6 and 1.0, twice for each
    // pitch wobble. One second holds whole cycles of both, so the sound ends at the phase where it
    // began.
    Synth::Shape(out, [](float t) { return 0.8f + 0.2f * std::sin(Synth::kTwoPi * 14 * t); });
    Synth::Finish(out, 0.6f, 0.02f, 0.08f);
    return out;
}

Buffer Air() {  // wind rushing past
    Buffer out = Synth::Noise(1.6f, 88);
    // The centre starts at 700 Hz, rises to about 1325 Hz near 0.42 s and dips to about 575 Hz
    // near 1.25 s, while the linear term slowly lifts it.
    Synth::BandPass(out, [](float t) { return 700 + 500 * std::sin(Synth::kTwoPi * 0.6f * t) + 300 * t; }, 0.9f);
    // One long swell over 1.6 s, multiplied by a faster flutter between 0.6 and 1.0.
    Synth::Shape(out, [](float t) { return std::sin(std::min(t / 1.6f, 1.0f) * 3.14159f) * (0.8f + 0.2f * std::sin(Synth::kTwoPi * 2.3f * t)); });
    Synth::Finish(out, 0.55f, 0.05f, 0.1f);
    return out;
}

}  // namespace

// A new clip must be added here by hand and the array size raised with it, here and in the
// declaration; a size larger than the list leaves default entries at the end.
std::array<engine::AudioClipPtr, 17> SoundData::All() const {
    return {MenuBackGroundMusic, GameBackGroundMusic, CoinPickUp, SkinPickUp,      WinMusic, Death,
            GunShot,             MultiplyCollision,   FinishDoublingCollision,   StartPunch, CoinGetting,
            GlassCrush,          GunFiring,           LazerHit,   Parachute,       Saw,      Air};
}

SoundData SoundData::Synthesize() {
    SoundData d;
    d.MenuBackGroundMusic = Synth::Clip("MenuBackGroundMusic", MenuMusic());
    d.GameBackGroundMusic = Synth::Clip("GameBackGroundMusic", GameMusic());
    // The game:: prefix is needed where a builder shares its name with a member: inside this class
    // the plain name would find the clip instead of the function.
    d.CoinPickUp = Synth::Clip("CoinPickUp", game::CoinPickUp());
    d.SkinPickUp = Synth::Clip("SkinPickUp", game::SkinPickUp());
    d.WinMusic = Synth::Clip("WinMusic", WinJingle());
    d.Death = Synth::Clip("Death", game::Death());
    d.GunShot = Synth::Clip("GunShot", game::GunShot());
    d.MultiplyCollision = Synth::Clip("MultiplyCollision", game::MultiplyCollision());
    d.FinishDoublingCollision = Synth::Clip("FinishDoublingCollision", FinishDoubling());
    d.StartPunch = Synth::Clip("StartPunch", game::StartPunch());
    d.CoinGetting = Synth::Clip("CoinGetting", game::CoinGetting());
    d.GlassCrush = Synth::Clip("GlassCrush", game::GlassCrush());
    d.GunFiring = Synth::Clip("GunFiring", game::GunFiring());
    d.LazerHit = Synth::Clip("LazerHit", game::LazerHit());
    d.Parachute = Synth::Clip("Parachute", game::Parachute());
    d.Saw = Synth::Clip("Saw", game::Saw());
    d.Air = Synth::Clip("Air", game::Air());
    return d;
}

namespace {
// Set by Default alone; calling Synthesize directly leaves it false.
bool g_made = false;
}

// The local static makes the first caller pay for the whole synthesis, and C++ has callers on
// other threads wait for it. The flag is set only after Synthesize returns, so it stays false
// while the work is going on.
const SoundData& SoundData::Default() {
    static const SoundData data = [] {
        SoundData d = Synthesize();
        g_made = true;
        return d;
    }();
    return data;
}

bool SoundData::IsMade() { return g_made; }

}  // namespace game
