/*
 * Reports a player's entry into a multiplier square to the hub's finish point, passing the
 * square's index.
 */
#include "content/levels/MultiplierSquare.h"

#include "characters/Player.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "platform/physics/Collider.h"

namespace content {

// Without a hub or a finish point, the entry has no effect.
void MultiplierSquare::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetComponentInParent<game::Player>()) return;  // enemies and loose pieces do not count
    game::General* hub = game::General::Instance.get();
    if (game::FinishPoint* finish = hub ? hub->FinishPoint.get() : nullptr) finish->ActivateParticles(Index);
}

}  // namespace content
