/*
 * Drives a copy of the player's ragdoll with the player's own steering. Setup finds the stick and
 * the player, then calls Init, which takes the parts before dressing them and going ragdoll;
 * ResetForReuse looks both up again. FixedUpdate then reads the player at each physics step, while
 * Cloning sets the size over time and CopyVelocity hands over another body's motion.
 */
#include "characters/PlayerClone.h"

#include <algorithm>

#include "characters/CharacterPool.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace game {

void PlayerClone::Fields(engine::FieldVisitor& f) {
    Human::Fields(f);
    f("_joystick", _joystick);
    f("_player", _player);
}

void PlayerClone::Setup() {
    if (UI* ui = UI::Instance.get()) _joystick = ui->Joystick();
    if (General* hub = General::Instance.get()) _player = hub->Player;
    Init();
}

void PlayerClone::ResetForReuse() {
    Human::ResetForReuse();
    // The level's player and stick, as a new clone finds them.
    if (UI* ui = UI::Instance.get()) _joystick = ui->Joystick();
    if (General* hub = General::Instance.get()) _player = hub->Player;
}

void PlayerClone::Init() {
    _currentMaxFallSpeed = _maxFallSpeed;
    TakeParts();
    UpdateSkin();
    EnableRagdoll();
}

bool PlayerClone::IsJoystickEnable() const {
    Player* player = _player.get();
    return player && player->JoystickEnable();
}

void PlayerClone::FixedUpdate() {
    // A clone that fell off the course would fall for ever, a ragdoll simulated every step for nothing.
    game::PartsManager* parts = _partsManager.get();
    game::PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    // With the default finish height of -67 the limit is -167. Without a player or a pelvis the
    // test is skipped.
    if (Player* player = _player.get(); player && pelvis &&
                                        pelvis->transform().position().y < player->_finishPositionY - kLostBelowFinish) {
        CharacterPool::Remove(gameObject());
        return;
    }
    if (!IsJoystickEnable()) return;
    // IsJoystickEnable returned true, so _player is set here. Both axes are then turned round: a
    // stick at (0.5, -1) gives Move (-0.5, 1).
    const engine::Vector2 d = _player->SteeringDirection();
    Move({-d.x, -d.y});
}

engine::Routine PlayerClone::Cloning(float time) {
    // A ragdoll under a zero scale would have no size to simulate: "nothing" is a twentieth.
    constexpr float kSmallest = 0.05f;
    co_await engine::EndOfFrame();
    float value = 0;
    transform().SetLocalScale(engine::Vector3(kSmallest));
    co_await engine::EndOfFrame();
    while (true) {
        co_await engine::NextFrame();
        // With a time of 2 and frames of 0.02 s each frame adds 0.01, so the scale stays at 0.05
        // for about five frames; a time of zero or less ends the growth at once.
        value += time > 0 ? engine::Time::deltaTime() / time : 1;
        if (value >= 1) break;
        transform().SetLocalScale(engine::Vector3(std::max(value, kSmallest)));
    }
    transform().SetLocalScale(engine::Vector3(1));
}

void PlayerClone::CopyVelocity(game::PartsManager& partManager) {
    game::PartsManager* own = _partsManager.get();
    if (!own) return;
    auto mine = own->Parts(), theirs = partManager.Parts();
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        if (mine[i] && theirs[i]) mine[i]->SetRigigbodyVelocity(theirs[i]->RigigbodyVelocity());
}

}  // namespace game
