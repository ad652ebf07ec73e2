/*
 * Plays the sound that belongs to the surface type on the player's first touch, then latches so
 * that later touches return at once. Touches by other objects leave the latch open.
 */
#include "level_objects/Ground.h"

#include "audio_fx/AudioManager.h"
#include "characters/Player.h"

namespace game {

void Ground::Collision(engine::GameObject& collisiton) {
    if (_isHited || !collisiton.GetComponentInParent<Player>()) return;
    using Sound = AudioManager::SoundTypes;
    if (AudioManager* audio = AudioManager::Instance.get()) {
        switch (_type) {
            case ObstaclesType::Saw: audio->Play(Sound::Chainsaw); break;
            case ObstaclesType::Parachute: audio->Play(Sound::Parachute); break;
            case ObstaclesType::Glass: audio->Play(Sound::Glass); break;
            default: break;
        }
    }
    // Set even if there is no audio manager or the type has no sound.
    _isHited = true;
}

}  // namespace game
