#pragma once
// A coin of the level, worth one coin of money: collected when a body part of the player enters its
// trigger volume, with a sparkle, a sound and a vibration. It counts once however many parts touch it
// before its removal at the end of the frame.
#include "platform/engine/Component.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class Coin : public engine::Behaviour<Coin> {
public:
    static constexpr const char* kTypeName = "Coin";
    static constexpr float kSparkleLife = 2;  // seconds before a played sparkle is removed

    engine::Ref<engine::ParticleSystem> _coinPickVFX;  // the pick-up sparkle template

    // True on the first call only.
    bool Get();
    bool IsGet() const { return _isGet; }
    // Collects the coin: sparkle, removal, sound, vibration and one coin of money, the first time only.
    void Recycle();

    void Fields(engine::FieldVisitor& f) override {
        f("_coinPickVFX", _coinPickVFX);
        f("_isGet", _isGet);
    }

private:
    bool _isGet = false;
};

}  // namespace game
