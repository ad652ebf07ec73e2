#pragma once
// Clips to and from WAV files (PCM 16-bit or 32-bit float), for listening to synthesised sounds
// outside the game and for sounds kept as files.
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

class WavFile {
public:
    // 16-bit PCM; false (and a log line) when the file cannot be written.
    static bool Write(const std::string& path, const AudioClip& clip);
    // Null, with a log line naming the file, the offset and what was expected, for a bad file.
    static AudioClipPtr Read(const std::string& path);
};

}  // namespace engine
