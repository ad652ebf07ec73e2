#pragma once
// A beam hazard: every frame it looks along its forward axis for a body part and breaks, cuts, burns
// or electrocutes the first one it finds. A thin beam stops at the first collider in its way (a wall
// shields the body behind it). The optional hit effect sits where the beam ends, and the optional
// beam look is stretched along its local z to the beam's length.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace game {

class PartOfBody;

class Laser : public engine::Behaviour<Laser> {
public:
    static constexpr const char* kTypeName = "Laser";

    enum class Type : int { Breaker = 0, Cutter = 1, Flamethrower = 2, Electricity = 3 };
    static const char* TypeName(Type type);  // "break", "cut", "burn", "electrocute"

    // Settings.
    Type _type = Type::Breaker;
    engine::Ref<engine::Transform> _hitParticle;  // optional: placed at the beam's end
    engine::Ref<engine::Transform> _beam;         // optional: the beam's look, one unit long along +z
    float _distance = 10;                         // beam length

    // What the beam did this frame: where it ends and the part it acted on (null when none).
    const engine::Vector3& BeamEnd() const { return _beamEnd; }
    float BeamLength() const { return _beamLength; }
    PartOfBody* LastHitPart() const;
    // Frames in which the beam acted on a body part, since the level started.
    int HitCount() const { return _hitCount; }

    void ProcessHit(PartOfBody* part, const engine::Vector3& point);
    void NotHit();
    // The per-frame test.
    virtual void LaserUpdate();

    void Start() override;
    void Update() override { LaserUpdate(); }
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Stretches the beam look to `length` and remembers where the beam ends.
    void ShowBeam(const engine::Vector3& end, float length);

    engine::Ref<engine::Transform> _transform;

private:
    engine::Vector3 _beamEnd{0};
    float _beamLength = 0;
    engine::Ref<PartOfBody> _lastHitPart;
    int _hitCount = 0;
};

}  // namespace game
