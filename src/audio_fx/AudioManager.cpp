#include "audio_fx/AudioManager.h"

namespace game {

void AudioManager::Awake() { Instance = this; }

void AudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioManager::Play(SoundTypes sound) {
    _lastPlayed = sound;
    ++_playCount;
}

}  // namespace game
