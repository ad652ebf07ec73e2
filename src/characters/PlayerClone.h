#pragma once
// A copy of the player made by a clone portal: dressed in the player's worn pieces, it falls and
// steers with the player's inverted stick while the player's steering is on. It breaks only to look
// at (the player's break counter and slow motion never hear of it), collects nothing and cannot die; one that falls
// off the course is removed once far below the finish floor.
#include "characters/Human.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Joystick.h"

namespace game {

class Player;

class PlayerClone : public engine::Behaviour<PlayerClone, Human> {
public:
    static constexpr const char* kTypeName = "PlayerClone";
    // A clone this far below the finish floor has left the course and is removed.
    static constexpr float kLostBelowFinish = 100;

    // Takes the root's pieces, dresses them in the player's pieces and goes ragdoll.
    void Init();
    // Grows the clone from nothing to full size over `time` seconds.
    engine::Routine Cloning(float time);
    // Gives each part the velocity of the part with the same index in `partManager`.
    void CopyVelocity(game::PartsManager& partManager);

    void PartOnTriggerEnter(engine::Collider&) override {}
    void ResetForReuse() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Setup() override;

private:
    bool IsJoystickEnable() const;

    engine::Ref<engine::Joystick> _joystick;
    engine::Ref<game::Player> _player;
};

}  // namespace game
