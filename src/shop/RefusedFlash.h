#pragma once
// On a money label: a press the balance cannot pay for flashes the label red and shakes it, so a
// refused purchase reads at a glance.
#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace game {

class RefusedFlash : public engine::Behaviour<RefusedFlash> {
public:
    static constexpr const char* kTypeName = "RefusedFlash";

    engine::Color _flashColor{1, 0.25f, 0.25f, 1};
    float _seconds = 0.6f;

    void Play();
    int Plays() const { return _plays; }

    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Restore();

    engine::Color _normal{1, 1, 1, 1};
    bool _flashing = false;
    int _plays = 0;
};

// Flashes the label if it carries a RefusedFlash; counts nothing otherwise.
void FlashRefused(engine::Text* moneyLabel);

}  // namespace game
