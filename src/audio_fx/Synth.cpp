/*
 * Renders notes, noise and drum hits as sample buffers, filters and shapes them, and turns the
 * result into clips. Most sounds start from Sweep or Noise, pass through the in-place filters and
 * Shape, and are added into a larger buffer by Mix or AddNote. Finish or Normalize then sets the
 * final level, and Clip hands the samples over. Filter and phase state lives inside each call, so
 * the one thing shared between calls is the sine table.
 */
#include "audio_fx/Synth.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kDt = 1.0f / Synth::kRate;
}  // namespace

// The release starts from whatever level the hold reached, so a note shorter than its attack does
// not jump. With attack 0.005 and hold 0.002 the level is 0.4 when the release begins, and halfway
// through the release it is 0.4 * 0.25 = 0.1.
float Synth::Envelope::At(float t, float hold) const {
    if (t < 0) return 0;
    auto held = [&](float x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0f;
        x -= attack;
        if (x < decay) return 1.0f + (sustain - 1.0f) * (decay > 0 ? x / decay : 1.0f);
        return sustain;
    };
    if (t < hold) return held(t);
    float level = held(hold);
    float r = t - hold;
    if (r >= release) return 0;
    // Exponential-looking release that still reaches zero exactly.
    float x = 1 - r / release;
    return level * x * x;
}

namespace {

// A sine table: the synthesiser makes millions of samples at start-up, and sinf is most of the cost.
struct SineTable {
    static constexpr int kSize = 4096;
    // One entry more than kSize, so that interpolation in the last cell can read v[i + 1]: a phase
    // just below 1 gives i = 4095 and reads entry 4096.
    float v[kSize + 1];
    SineTable() {
        for (int i = 0; i <= kSize; ++i) v[i] = std::sin(Synth::kTwoPi * static_cast<float>(i) / kSize);
    }
    float operator()(float p) const {  // p in [0, 1)
        float x = p * kSize;
        int i = static_cast<int>(x);
        return v[i] + (v[i + 1] - v[i]) * (x - static_cast<float>(i));
    }
};
const SineTable& Sine() {
    // Built by the first call and shared by every later one.
    static const SineTable t;
    return t;
}

template <Synth::Wave W>
inline float Osc(float p) {  // p in [0, 1)
    // The wave is a template argument, so the choice is made at compile time and costs nothing per
    // sample. The triangle runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back down.
    if constexpr (W == Synth::Wave::Sine) return Sine()(p);
    if constexpr (W == Synth::Wave::Triangle) return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    if constexpr (W == Synth::Wave::Square) return p < 0.5f ? 0.7f : -0.7f;
    if constexpr (W == Synth::Wave::Pulse25) return p < 0.25f ? 0.7f : -0.7f;
    if constexpr (W == Synth::Wave::Saw) return 2 * p - 1;
    return 0;
}

inline float Wrap(float p) { return p - std::floor(p); }

// Adds one note to what `out` already holds. Only the far end of the buffer is checked, so the
// start time must be zero or later, and the caller must rule out an empty buffer because wrapping
// divides by its size.
template <Synth::Wave W>
void Render(Synth::Buffer& out, const Synth::Note& n, bool wrap) {
    const int start = Synth::Samples(n.start);
    const int count = Synth::Samples(n.env.length(n.hold));
    const int size = static_cast<int>(out.size());
    float phase = 0, phase2 = 0, low = 0;
    // 1200 cents make an octave, so a detune of 12 gives a ratio of about 1.007.
    const float detuneRatio = std::pow(2.0f, n.detune / 1200.0f);
    // Band-limit cheaply: the harsher waves get a low-pass that tracks the pitch.
    const float cutoff = std::min(16000.0f, n.hz * (2 + 14 * n.brightness));
    // One-pole coefficient for that cutoff. At 440 Hz and full brightness the cutoff is 7040 Hz
    // and alpha is about 0.63; at brightness 0 the cutoff drops to 880 Hz. A sine at full
    // brightness has no overtones to tame and skips the filter.
    const float alpha = 1 - std::exp(-Synth::kTwoPi * cutoff * kDt);
    const bool filtered = W != Synth::Wave::Sine || n.brightness < 1;
    const bool bend = n.glideTo > 0 || n.vibratoDepth > 0;
    // The glide is even in pitch rather than in Hz, hence the logarithm: from 150 to 120 Hz the
    // halfway point is about 134 Hz. Once the hold is over the pitch stays at glideTo.
    const float glideRatio = n.glideTo > 0 ? std::log(n.glideTo / n.hz) : 0;
    const float holdInv = 1.0f / std::max(n.hold, 1e-4f);
    float step = n.hz * kDt;
    // The envelope moves slowly too: exact every 8 samples, straight lines between.
    float envNow = n.env.At(0, n.hold), envNext = envNow, envStep = 0;
    for (int i = 0; i < count; ++i) {
        int at = start + i;
        if (at >= size) {
            if (!wrap) break;
            at %= size;
        }
        // Each block starts from the exact value computed for it one block earlier, so rounding in
        // the added steps cannot build up over a long note.
        if ((i & 7) == 0) {
            envNow = envNext;
            envNext = n.env.At(static_cast<float>(i + 8) * kDt, n.hold);
            envStep = (envNext - envNow) * 0.125f;
        } else {
            envNow += envStep;
        }
        if (bend && (i & 15) == 0) {  // pitch bends move slowly: every 16 samples is plenty
            const float t = static_cast<float>(i) * kDt;
            float hz = n.hz;
            if (n.glideTo > 0) hz *= std::exp(glideRatio * std::min(t * holdInv, 1.0f));
            // Depth is in semitones, a twelfth of an octave each, so depth 1 swings the pitch by a
            // factor of about 1.06 either way.
            if (n.vibratoDepth > 0) hz *= std::exp2(n.vibratoDepth / 12.0f * Sine()(Wrap(n.vibratoHz * t)));
            step = hz * kDt;
        }
        phase += step;
        // One subtraction is enough while the frequency stays below the sample rate, and it keeps
        // the phase in the range the sine table needs.
        if (phase >= 1) phase -= 1;
        float v = Osc<W>(phase);
        if (n.detune != 0) {
            phase2 += step * detuneRatio;
            if (phase2 >= 1) phase2 -= 1;
            // Averaging the two oscillators keeps the level within that of a single one.
            v = 0.5f * (v + Osc<W>(phase2));
        }
        if (filtered) {
            low += alpha * (v - low);
            v = low;
        }
        out[static_cast<std::size_t>(at)] += v * n.gain * envNow;
    }
}

}  // namespace

// Accepts a phase of any size and wraps it first, unlike Osc, which expects it already wrapped.
float Synth::Oscillator(Wave w, float phase) {
    float p = Wrap(phase);
    switch (w) {
        case Wave::Sine: return Osc<Wave::Sine>(p);
        case Wave::Triangle: return Osc<Wave::Triangle>(p);
        case Wave::Square: return Osc<Wave::Square>(p);
        case Wave::Pulse25: return Osc<Wave::Pulse25>(p);
        case Wave::Saw: return Osc<Wave::Saw>(p);
    }
    return 0;
}

// Picks the wave once per note, so the sample loop in Render is free of that branch.
void Synth::AddNote(Buffer& out, const Note& n, bool wrap) {
    if (out.empty()) return;
    switch (n.wave) {
        case Wave::Sine: return Render<Wave::Sine>(out, n, wrap);
        case Wave::Triangle: return Render<Wave::Triangle>(out, n, wrap);
        case Wave::Square: return Render<Wave::Square>(out, n, wrap);
        case Wave::Pulse25: return Render<Wave::Pulse25>(out, n, wrap);
        case Wave::Saw: return Render<Wave::Saw>(out, n, wrap);
    }
}

// `out` never grows: without wrapping, what passes its end is dropped. With wrapping, an input
// longer than `out` folds over it as often as needed.
void Synth::Mix(Buffer& out, const Buffer& in, float start, float gain, bool wrap) {
    const int s = Samples(start);
    const int size = static_cast<int>(out.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        int at = s + static_cast<int>(i);
        if (at >= size) {
            // The size test also keeps the modulo below from dividing by zero.
            if (!wrap || size == 0) break;
            at %= size;
        }
        out[static_cast<std::size_t>(at)] += in[i] * gain;
    }
}

Synth::Buffer Synth::Noise(float seconds, std::uint32_t seed) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    // Xorshift cannot leave a state of zero, so the added 1 lets seed 0 start from 1. The same
    // seed and length give the same samples each time.
    std::uint32_t x = seed * 2654435761u + 1;
    for (float& v : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = static_cast<float>(x) / 2147483648.0f - 1.0f;
    }
    return b;
}

void Synth::LowPass(Buffer& b, const std::function<float(float)>& cutoff) {
    float y = 0, a = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The coefficient is renewed every 16 samples, about 0.36 ms, which spares an exponential
        // per sample. The floor of 1 Hz keeps a sweep that reaches zero or below from stalling or
        // upsetting the filter.
        if ((i & 15) == 0) a = 1 - std::exp(-Synth::kTwoPi * std::max(cutoff(static_cast<float>(i) * kDt), 1.0f) * kDt);
        y += a * (b[i] - y);
        b[i] = y;
    }
}

void Synth::HighPass(Buffer& b, float cutoff) {
    const float a = std::exp(-Synth::kTwoPi * cutoff * kDt);
    float prevIn = 0, y = 0;
    for (float& v : b) {
        y = a * (y + v - prevIn);
        // The input must be saved before the output overwrites it, since the next step needs the
        // difference between neighbouring inputs.
        prevIn = v;
        v = y;
    }
}

void Synth::BandPass(Buffer& b, const std::function<float(float)>& centre, float q) {
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if ((i & 15) == 0) {  // the centre moves slowly: new coefficients every 16 samples
            // The clamp keeps the centre under half the sample rate, 22050 Hz, where the
            // coefficients stay usable. `q` must be above zero; a larger one gives a narrower
            // band, and the centre itself passes at unit gain.
            float f = std::clamp(centre(static_cast<float>(i) * kDt), 20.0f, 18000.0f);
            float w = Synth::kTwoPi * f * kDt;
            float alpha = std::sin(w) / (2 * q);
            float a0 = 1 + alpha;
            b0 = alpha / a0, b2 = -alpha / a0;
            a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
        }
        float x = b[i];
        float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        b[i] = y;
    }
}

void Synth::Shape(Buffer& b, const std::function<float(float)>& gain) {
    // Calls `gain` exactly once per sample, in order, so a callback may carry state from one
    // sample to the next.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= gain(static_cast<float>(i) * kDt);
}

Synth::Buffer Synth::Kick(float from, float to, float length) {
    // The pitch closes in on `to` at a rate of 30 per second: from 140 to 45 Hz it is near 80 Hz
    // after 33 ms. The level rises over 2.5 ms and then decays more slowly.
    Buffer b = Sweep(Wave::Sine, length, [&](float t) { return to + (from - to) * std::exp(-t * 30); });
    Shape(b, [&](float t) { return std::exp(-t * 9) * std::min(1.0f, t * 400); });
    return b;
}

Synth::Buffer Synth::NoiseHit(float length, std::uint32_t seed, float centre, float q, float decay) {
    Buffer b = Noise(length, seed);
    BandPass(b, [centre](float) { return centre; }, q);
    Shape(b, [&](float t) { return std::exp(-t * decay) * std::min(1.0f, t * 1000); });
    return b;
}

Synth::Buffer Synth::Sweep(Wave w, float seconds, const std::function<float(float)>& hz) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Summing small phase steps keeps the wave continuous while the frequency changes;
        // computing hz(t) * t instead would bend the pitch wrongly.
        phase += hz(static_cast<float>(i) * kDt) * kDt;
        if (phase >= 1) phase -= std::floor(phase);
        b[i] = Oscillator(w, phase);
    }
    return b;
}

void Synth::Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    // A silent buffer stays as it is, since scaling it would divide by zero.
    if (m <= 1e-9f) return;
    for (float& v : b) v *= peak / m;
}

// Scaling comes first because the tail threshold is relative to `peak`. The fades come last, so a
// loudest sample that lies inside one ends up below `peak`.
void Synth::Finish(Buffer& b, float peak, float fadeIn, float fadeOut) {
    Normalize(b, peak);
    // Cut a silent tail (below -60 dB of the peak), keeping the fade inside what still sounds.
    std::size_t end = b.size();
    while (end > 0 && std::abs(b[end - 1]) < peak * 1e-3f) --end;
    // Keeps up to one fade length after the last audible sample, without ever lengthening the
    // buffer. An all-silent buffer shrinks to at most that fade.
    b.resize(std::min(b.size(), end + static_cast<std::size_t>(Samples(fadeOut))));
    const std::size_t in = std::min(b.size(), static_cast<std::size_t>(Samples(fadeIn)));
    const std::size_t out = std::min(b.size(), static_cast<std::size_t>(Samples(fadeOut)));
    // The outermost samples become exactly zero. In a buffer shorter than both fades together they
    // overlap and multiply.
    for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

engine::AudioClipPtr Synth::Clip(const char* name, Buffer b) { return engine::AudioClip::Create(name, std::move(b), 1, kRate); }

void Synth::SoftClip(Buffer& b) {
    // Small values pass almost unchanged and large ones flatten: 0.5 becomes 0.46 and 2 becomes
    // 0.96.
    for (float& v : b) v = std::tanh(v);
}

// Each repeat is `feedback` times the one before: with feedback 0.5 and mix 0.4 the repeats come
// at 0.2, 0.1 and 0.05 of the sound. A delay of zero, or one as long as the buffer, leaves it
// untouched.
void Synth::Echo(Buffer& b, float delay, float feedback, float mix, bool wrap) {
    const std::size_t d = static_cast<std::size_t>(Samples(delay));
    if (d == 0 || d >= b.size()) return;
    Buffer wet(b.size(), 0.0f);
    // Two passes around a loop let the echo of the end land on the start.
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass)
        for (std::size_t i = 0; i < b.size(); ++i) {
            // Without wrapping, the buffer size marks that there is no earlier sample, and the
            // next line skips it.
            std::size_t from = i >= d ? i - d : (wrap ? i + b.size() - d : b.size());
            if (from >= b.size()) continue;
            wet[i] = (b[from] + wet[from]) * feedback;
        }
    // The echo is added only after it is complete, so that the passes above read the dry sound
    // alone.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += wet[i] * mix;
}

}  // namespace game
