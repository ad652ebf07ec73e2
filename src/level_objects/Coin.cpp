/*
 * Collects a coin at most once. Recycle goes through Get, whose flag turns on the first call, and
 * then plays the effects and adds the money; each manager is optional and skipped when absent.
 */
#include "level_objects/Coin.h"

#include "audio_fx/AudioManager.h"
#include "audio_fx/ParticleManager.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "save/LoaderData.h"

namespace game {

bool Coin::Get() {
    if (_isGet) return false;
    _isGet = true;
    return true;
}

void Coin::Recycle() {
    // Get called earlier by other code uses up the collection, and Recycle then does nothing.
    if (!Get()) return;
    // 1. The sparkle, cleared once it has played.
    if (engine::ParticleSystem* vfx = _coinPickVFX.get()) ParticleManager::PlayOnce(*vfx, transform().position(), kSparkleLife);
    // 2-4. The coin goes; sound, vibration, money.
    engine::Destroy(gameObject());
    if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(AudioManager::SoundTypes::CoinPickUp);
    if (General* hub = General::Instance.get()) {
        hub->PlayVibration();
        ++hub->CoinsPicked;
    }
    if (LoaderData* store = LoaderData::Instance.get()) store->SetMoney(store->Money() + 1);
}

}  // namespace game
