/*
 * Casts a ray each frame and takes one of two paths: a hit goes through ShowBeam and ProcessHit, a
 * clear path through NotHit. ThickLaser replaces only LaserUpdate and shares these helpers, so a
 * caller of ProcessHit must call ShowBeam itself to update the beam's end and length.
 */
#include "level_objects/Laser.h"

#include "audio_fx/AudioManager.h"
#include "characters/PartOfBody.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"

namespace game {

using engine::Vector3;

const char* Laser::TypeName(Type type) {
    switch (type) {
        case Type::Breaker: return "break";
        case Type::Cutter: return "cut";
        case Type::Flamethrower: return "burn";
        case Type::Electricity: return "electrocute";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "break";
}

void Laser::Fields(engine::FieldVisitor& f) {
    f("_type", _type);
    f("_hitParticle", _hitParticle);
    f("_beam", _beam);
    f("_distance", _distance);
    f("_transform", _transform);
}

PartOfBody* Laser::LastHitPart() const { return _lastHitPart.get(); }

void Laser::Start() { _transform = &transform(); }

void Laser::LaserUpdate() {
    engine::Transform* t = _transform.get();
    if (!t) return;
    // Trigger volumes (coins, portals) do not stop a beam.
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(t->position(), t->forward(), hit, _distance, engine::Physics::DefaultRaycastLayers,
                                  engine::QueryTriggerInteraction::Ignore)) {
        NotHit();
        return;
    }
    engine::Collider* collider = hit.collider.get();
    ShowBeam(hit.point, hit.distance);
    // A collider without a body part, such as a wall, passes null: the last hit part is cleared
    // and no reaction runs, but the hit effect still moves to the point.
    ProcessHit(collider ? collider->GetComponent<PartOfBody>() : nullptr, hit.point);
}

void Laser::ProcessHit(PartOfBody* part, const Vector3& point) {
    _lastHitPart = part;
    if (part) {
        // The beam can act on a part every frame, so only the first hit is logged.
        if (_hitCount == 0) engine::Log::Debug("Laser ", name(), " (", TypeName(_type), ") first hit ", part->name());
        ++_hitCount;
        switch (_type) {
            case Type::Breaker: part->Skeletion(); break;
            // A part already cut flies off on its own; cutting it again would kick it every frame.
            case Type::Cutter:
                if (!part->IsCut()) part->Cut(point);
                break;
            // Every frame in the flame adds a fire; each breaks the part when it burns out.
            case Type::Flamethrower: part->SetFire(); break;
            // Unlike cutting, this has no guard: the sound and the shake are requested again on
            // each frame of contact.
            case Type::Electricity:
                if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(AudioManager::SoundTypes::Laser);
                part->SetShake();
                break;
        }
    }
    if (engine::Transform* effect = _hitParticle.get()) effect->SetPosition(point);
}

void Laser::NotHit() {
    _lastHitPart = nullptr;
    engine::Transform* t = _transform.get();
    if (!t) return;
    // With the default distance of 10, a laser at the origin facing +z ends at (0, 0, 10). The hit
    // effect is placed there too, not hidden.
    const Vector3 end = t->position() + t->forward() * _distance;
    ShowBeam(end, _distance);
    if (engine::Transform* effect = _hitParticle.get()) effect->SetPosition(end);
}

void Laser::ShowBeam(const Vector3& end, float length) {
    _beamEnd = end;
    _beamLength = length;
    if (engine::Transform* beam = _beam.get()) {
        Vector3 s = beam->localScale();
        // The look is one unit long, so its z scale is the length itself: a hit 7.5 units away
        // gives 7.5. The floor of 0.001 keeps the scale above zero when the beam ends right at its
        // start, while `_beamLength` keeps the unfloored value.
        beam->SetLocalScale({s.x, s.y, std::max(length, 1e-3f)});
    }
}

}  // namespace game
