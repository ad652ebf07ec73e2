#pragma once
// The game's clip set, in its fixed order: two music loops and fifteen effects. Default() makes
// them in code the first time it is asked and shares them afterwards.
#include <array>

#include "platform/audio/AudioClip.h"

namespace game {

struct SoundData {
    engine::AudioClipPtr MenuBackGroundMusic;
    engine::AudioClipPtr GameBackGroundMusic;
    engine::AudioClipPtr CoinPickUp;
    engine::AudioClipPtr SkinPickUp;
    engine::AudioClipPtr WinMusic;
    engine::AudioClipPtr Death;
    engine::AudioClipPtr GunShot;
    engine::AudioClipPtr MultiplyCollision;
    engine::AudioClipPtr FinishDoublingCollision;
    engine::AudioClipPtr StartPunch;
    engine::AudioClipPtr CoinGetting;
    engine::AudioClipPtr GlassCrush;
    engine::AudioClipPtr GunFiring;
    engine::AudioClipPtr LazerHit;
    engine::AudioClipPtr Parachute;
    engine::AudioClipPtr Saw;
    engine::AudioClipPtr Air;

    // All seventeen, in the order above.
    std::array<engine::AudioClipPtr, 17> All() const;

    // The synthesised set, made once (about 60 ms of work).
    static const SoundData& Default();
    // Whether Default() has been made already.
    static bool IsMade();
    // Makes a fresh set.
    static SoundData Synthesize();
};

}  // namespace game
