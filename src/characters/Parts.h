#pragma once
// The body-part assembly animation that carries the finished character into the cannon: fifteen
// plain mesh pieces dressed in the player's current look hop one after another, in waves by
// priority, along curved paths to the cannon; then it calls the player back and goes. A level makes
// its copy on its first frame (MakeReady) and keeps it parked until the finish takes it.
#include <functional>
#include <vector>

#include "characters/Part.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Parking.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace game {

// A curve over the path parameter 0..1, linear between its keys and flat beyond them; no keys is 0.
struct PathCurve {
    std::vector<float> times;
    std::vector<float> values;
    float Evaluate(float t) const;
};

class Parts : public engine::Behaviour<Parts> {
public:
    static constexpr const char* kTypeName = "Parts";

    // Settings (the template fills them).
    std::vector<engine::Ref<Part>> _parts;   // body-part index order
    float _delayBetweenParts = 0.05f;        // between two pieces of one wave
    float _delayBetweenPartsPriority = 0.1f; // between two waves
    float _speed = 2;                        // path parameter per second: a flight takes 0.5 s
    PathCurve _curveX;                       // share of the horizontal distance covered
    PathCurve _curveY;                       // height added to the straight vertical motion (the hop)

    std::function<void()> Callback;          // called when all pieces have arrived
    std::vector<engine::Vector3> Centres;    // centre of each piece's mesh in the template

    const std::vector<engine::Ref<Part>>& ContainedParts() const { return _parts; }
    const std::vector<engine::Ref<engine::Transform>>& PartTransforms() const { return _partTransforms; }

    // A copy of `templ` for one play, made while a level loads: what playing would make (each
    // piece's pivot and box collider, room for the lists) is made now, and it waits parked (drawing
    // nothing, out of physics) until Unpark, so the finish allocates nothing for it.
    static Parts& MakeReady(const Parts& templ);
    // Places a ready copy as instantiating it there would and gives it back its layers and components.
    void Unpark(const engine::Vector3& position, const engine::Quaternion& rotation);

    // Records Centres; call right after instantiating (or unparking), before the meshes change.
    void Initialize();
    void ChangeMesh(int index, engine::MeshPtr mesh);
    void ChangeMaterials(int index, const std::vector<engine::MaterialPtr>& materials);
    void Play();
    // Detaches every piece and blows it away from `origin`.
    void Explode(engine::Transform& origin);

    // The meshes given so far, by piece index (null where none was given).
    std::vector<engine::MeshPtr> Meshes() const;

    void Fields(engine::FieldVisitor& f) override;

private:
    Part* PieceAt(int index) const;
    void SetUpPieces();
    engine::Routine Ungrouping();
    engine::Routine MoveTo(engine::Ref<engine::Transform> pivot, engine::Vector3 target, float speed);

    std::vector<engine::Ref<engine::Transform>> _partTransforms;
    // A ready copy's pivots and box colliders by piece index, made by MakeReady (empty otherwise).
    std::vector<engine::Ref<engine::Transform>> _readyPivots;
    std::vector<engine::Ref<engine::BoxCollider>> _readyBoxes;
    engine::ParkedObject _parked;
};

}  // namespace game
