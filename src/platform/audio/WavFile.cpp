/*
 * Converts between an AudioClip's float samples and the RIFF layout, assembling the bytes by hand
 * so the result does not depend on the machine's byte order. Write builds header and samples in
 * memory and saves them in one go. Read loads the whole file, walks its chunks and returns at the
 * first data chunk, which needs a format chunk before it.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace {

void Put16(std::vector<unsigned char>& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
// Neither getter checks bounds; Read makes sure beforehand that the bytes lie inside the buffer.
std::uint32_t Get32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Get16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

bool WavFile::Write(const std::string& path, const AudioClip& clip) {
    const auto& d = clip.data();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(d.size() * 2);
    std::vector<unsigned char> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8, plus the samples.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<std::uint16_t>(clip.channels()));
    Put32(b, static_cast<std::uint32_t>(clip.frequency()));
    Put32(b, static_cast<std::uint32_t>(clip.frequency() * clip.channels() * 2));
    Put16(b, static_cast<std::uint16_t>(clip.channels() * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    // Scaling by 32767 keeps both ends symmetric: 0.5 gives 16383.5, rounded to 16384 and stored
    // as bytes 00 40, while -1 gives -32767. Clamping first keeps louder samples from wrapping
    // round.
    for (float s : d) Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) {
        Log::Warn("Sound file ", path, " could not be written");
        return false;
    }
    return true;
}

AudioClipPtr WavFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warn("Sound file ", path, " cannot be opened");
        return nullptr;
    }
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bad = [&](std::size_t at, const char* expected) {
        Log::Warn("Sound file ", path, ": at byte ", at, " expected ", expected);
        return nullptr;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return bad(0, "a RIFF WAVE header");
    int format = 0, channels = 0, rate = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = Get32(b, at + 4);
        std::size_t body = at + 8;
        // body is at most b.size() here, so the subtraction cannot wrap, while body + size could
        // where size_t has 32 bits.
        if (size > b.size() - body) return bad(at + 4, "a chunk size within the file");
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16) return bad(body, "a format chunk of at least 16 bytes");
            format = Get16(b, body);
            channels = Get16(b, body + 2);
            // A rate of 2^31 or more turns negative here and fails the check below.
            rate = static_cast<int>(Get32(b, body + 4));
            bits = Get16(b, body + 14);
            if (!((format == 1 && bits == 16) || (format == 3 && bits == 32))) return bad(body, "16-bit PCM or 32-bit float samples");
            if (channels < 1 || rate < 1) return bad(body + 2, "at least one channel and a positive rate");
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!format) return bad(at, "the format chunk before the data");
            std::vector<float> samples;
            // Rounds down: 7 bytes of 16-bit data give 3 samples and the odd byte is dropped.
            std::size_t count = size / static_cast<std::size_t>(bits / 8);
            samples.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                std::size_t p = body + i * static_cast<std::size_t>(bits / 8);
                if (format == 1) {
                    samples.push_back(static_cast<float>(static_cast<std::int16_t>(Get16(b, p))) / 32767.0f);
                } else {
                    // Get32 settles the byte order, and memcpy then reinterprets the bits without
                    // breaking the aliasing rules. Values are kept as stored, not clamped.
                    std::uint32_t u = Get32(b, p);
                    float f;
                    std::memcpy(&f, &u, 4);
                    samples.push_back(f);
                }
            }
            return AudioClip::Create(path, std::move(samples), channels, rate);
        }
        // Chunks are padded to an even length that size does not count: a 5-byte body starting at
        // 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return bad(b.size(), "a data chunk");
}

}  // namespace engine
