/*
 * Any collision puts the spike block at its triggered local position; nothing here moves it back.
 */
#include "level_objects/Spikes.h"

namespace game {

void Spikes::OnCollisionEnter(const engine::Collision&) {
    if (engine::Transform* block = _spikes.get()) block->SetLocalPosition(_activateLocalPosition);
}

}  // namespace game
