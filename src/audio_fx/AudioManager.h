#pragma once
// Plays the game's music and sound effects by sound type; reached as AudioManager::Instance.
// Placeholder: requests are accepted and recorded; the mixer-backed playback comes with the audio feature.
#include "platform/engine/Component.h"

namespace game {

class AudioManager : public engine::Behaviour<AudioManager> {
public:
    static constexpr const char* kTypeName = "AudioManager";
    static inline engine::Ref<AudioManager> Instance;

    enum class SoundTypes : int {
        SkinPickUp = 0,
        CoinPickUp = 1,
        WinMusic = 2,
        Death = 3,
        GunShot = 4,
        StartPunch = 5,
        MultiplyCollision = 6,
        MoneyGetting = 7,
        Laser = 8,
        Glass = 9,
        Fire = 10,
        Air = 11,
        Chainsaw = 12,
        FinishDoubling = 13,
        Parachute = 14,
    };

    // Placeholder: remembers the last request; playing the clip comes with the audio feature.
    void Play(SoundTypes sound);
    SoundTypes LastPlayed() const { return _lastPlayed; }
    int PlayCount() const { return _playCount; }

    void Awake() override;
    void OnDestroy() override;

private:
    SoundTypes _lastPlayed = SoundTypes::SkinPickUp;
    int _playCount = 0;
};

}  // namespace game
