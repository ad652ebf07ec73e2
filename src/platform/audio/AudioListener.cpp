/*
 * Keeps the master volume and the pause flag for the whole program and passes each change to the
 * current audio system; without one, the value is just stored.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"

namespace engine {

namespace {
float g_volume = 1;
bool g_pause = false;
}  // namespace

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float v) {
    // Stored before the system is notified, because AudioSource::EffectiveVolume reads it back.
    g_volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioSystem* a = AudioSystem::Current()) a->ApplyVolumes();
}

bool AudioListener::pause() { return g_pause; }

void AudioListener::SetPause(bool paused) {
    g_pause = paused;
    if (AudioSystem* a = AudioSystem::Current()) a->ApplyPause();
}

}  // namespace engine
