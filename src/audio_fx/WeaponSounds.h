#pragma once
// The weapons' own clips, played on each weapon's audio source (they are not in the sound list):
// blade swishes and slices, the chainsaw's motor, shots, the flail's swing, bursts, fire and blasts.
// Default() synthesises them the first time it is asked (a few milliseconds) and shares them.
#include <array>

#include "platform/audio/AudioClip.h"

namespace game {

struct WeaponSounds {
    engine::AudioClipPtr KatanaSlice;       // a swish with a steel ring
    engine::AudioClipPtr NunchuckHit;       // a whirr and a hard wooden knock
    engine::AudioClipPtr ChainsawWindUp;    // the motor pulled and revving up
    engine::AudioClipPtr ChainsawCutting;   // the motor at full revs biting
    engine::AudioClipPtr ShotgunShot;       // a boom and the pump racked
    engine::AudioClipPtr GrenadeShot;       // the launcher's hollow thump
    engine::AudioClipPtr Explosion;         // a deep blast with debris
    engine::AudioClipPtr ChainSwish;        // a heavy swing with the chain rattling
    engine::AudioClipPtr CanisterBurst;     // the can splits and the fuel catches: a whoosh
    engine::AudioClipPtr Fire;              // crackling flames
    engine::AudioClipPtr Tear;              // a limb ripped off
    engine::AudioClipPtr CrossbowShot;      // the string's twang

    // All twelve, in the order above.
    std::array<engine::AudioClipPtr, 12> All() const {
        return {KatanaSlice, NunchuckHit, ChainsawWindUp, ChainsawCutting, ShotgunShot, GrenadeShot,
                Explosion,   ChainSwish,  CanisterBurst,  Fire,            Tear,        CrossbowShot};
    }

    static const WeaponSounds& Default();
    static WeaponSounds Synthesize();
};

}  // namespace game
