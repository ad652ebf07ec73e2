#pragma once
// The ear of the game and its master volume: AudioListener::SetVolume(0) mutes everything (the
// sound toggle does that), pause holds every sound where it is. The component itself only marks
// where the listener is (the main camera); sounds are not placed in space.
#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Behaviour<AudioListener> {
public:
    static constexpr const char* kTypeName = "AudioListener";

    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
