#pragma once
// A flying armour piece (a skin piece thrown off a broken body part): shrinks to nothing once
// flown, then goes back to the level's armour pool, or is destroyed when no pool made it. The
// shrink is the armour's own rather than a tween, so a piece in flight allocates nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class ArmourPiece : public engine::Behaviour<ArmourPiece> {
public:
    static constexpr const char* kTypeName = "ArmourPiece";

    // Shrinks from the current local scale to `endScale` over `seconds` (scaled time, eased out),
    // starting next frame, then leaves play.
    void Fly(const engine::Vector3& endScale, float seconds);
    // Stops a flight without leaving play (a pool reusing a piece still in flight).
    void Stop() { _flying = false; }
    bool Flying() const { return _flying; }

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void LeavePlay();

    engine::Vector3 _from{1}, _to{0};
    float _seconds = 0.5f, _elapsed = 0;
    long _bornFrame = -1;
    bool _flying = false;
};

}  // namespace game
