/*
 * Turns one pass of the player into a group: Clone spends the portal, moves the player aside,
 * spawns the copies through CharacterPool and starts the growing routines on the portal itself.
 * Each copy is remembered with the lease it had once spawned, which Clones later checks.
 */
#include "characters/ClonePortal.h"

#include <algorithm>
#include <string>

#include "audio_fx/AudioManager.h"
#include "characters/CharacterPool.h"
#include "characters/Player.h"
#include "characters/PlayerClone.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace game {

using engine::Vector3;

void ClonePortal::Start() {
    if (engine::TextMesh* label = _text.get()) label->SetText("x" + std::to_string(_count));
    // Clamped because a _count of 0 would give -1, a huge size once cast.
    _clones.reserve(static_cast<std::size_t>(std::max(_count - 1, 0)));
}

std::vector<engine::GameObject*> ClonePortal::Clones() const {
    std::vector<engine::GameObject*> out;
    // A parked copy still exists, so the reference alone is not enough: one spawned at lease 1
    // reads 2 once returned and 3 when taken again.
    for (const Made& m : _clones)
        if (engine::GameObject* o = m.object.get(); o && CharacterPool::Lease(*o) == m.lease) out.push_back(o);
    return out;
}

void ClonePortal::Clone() {
    // 1. Once only; the trigger goes.
    if (_isUse) return;
    if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(AudioManager::SoundTypes::MultiplyCollision);
    General* hub = General::Instance.get();
    if (hub) hub->PlayVibration();
    // Set before the player is looked up, so a call that finds none still uses the portal up.
    _isUse = true;
    if (engine::Collider* trigger = _collider.get()) engine::Destroy(*trigger);

    // 2. The player stops and steps aside.
    Player* player = hub ? hub->Player.get() : nullptr;
    if (!player) {
        engine::Log::Warn("Clone portal x", _count, ": no player to clone");
        return;
    }
    player->ResetVelocity();
    const Vector3 p = player->transform().position();
    player->transform().SetPosition(p + Vector3(0.5f, 0, 0.5f));

    // 3. The clones on the other side.
    engine::GameObject* templ = _clone.get();
    if (!templ && _count > 1) engine::Log::Warn("Clone portal x", _count, " has no clone template");
    // The player counts as one: a _count of 3 runs for i = 1 and 2.
    for (int i = 1; templ && i < _count; ++i) {
        // p predates the sidestep, so clones stand 1 unit from the player in x.
        const Vector3 at(p.x - 0.5f, p.y, p.z + engine::Random::Range(-0.5f, 0.5f));
        engine::GameObject& made = CharacterPool::Spawn(*templ, at, engine::math::Identity());
        // A copy that still carries the player's own component must not act as a second player.
        if (Player* copied = made.GetComponent<Player>()) {
            copied->SetEnabled(false);
            engine::Destroy(*copied);
        }
        made.SetName("PlayerClone");
        _clones.push_back({&made, CharacterPool::Lease(made)});
        if (PlayerClone* clone = made.GetComponent<PlayerClone>()) StartRoutine(clone->Cloning(kGrowTime));
    }
    engine::Log::Debug("Clone portal x", _count, ": ", _clones.size(), " clones join the player");
    // 4. The player grows back too.
    StartRoutine(player->Cloning(kGrowTime));
}

}  // namespace game
