#include "characters/Parts.h"

#include <algorithm>

#include "flow/Cannon.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace game {

using engine::Vector3;

float PathCurve::Evaluate(float t) const {
    const std::size_t n = std::min(times.size(), values.size());
    if (n == 0) return 0;
    if (t <= times[0]) return values[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (t <= times[i]) {
            const float span = times[i] - times[i - 1];
            const float a = span > 0 ? (t - times[i - 1]) / span : 1;
            return values[i - 1] + (values[i] - values[i - 1]) * a;
        }
    }
    return values[n - 1];
}

void Parts::Fields(engine::FieldVisitor& f) {
    f("_parts", _parts);
    f("_delayBetweenParts", _delayBetweenParts);
    f("_delayBetweenPartsPriority", _delayBetweenPartsPriority);
    f("_speed", _speed);
    f("_curveX.times", _curveX.times);
    f("_curveX.values", _curveX.values);
    f("_curveY.times", _curveY.times);
    f("_curveY.values", _curveY.values);
    f("_partTransforms", _partTransforms);
    f("Centres", Centres);
}

Part* Parts::PieceAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _parts.size()) return nullptr;
    return _parts[static_cast<std::size_t>(index)].get();
}

void Parts::Initialize() {
    Centres.clear();
    for (auto& ref : _parts) {
        Part* piece = ref.get();
        engine::MeshRenderer* r = piece ? piece->GetComponent<engine::MeshRenderer>() : nullptr;
        Centres.push_back(r ? r->bounds().center : (piece ? piece->transform().position() : Vector3(0)));
    }
}

void Parts::ChangeMesh(int index, engine::MeshPtr mesh) {
    Part* piece = PieceAt(index);
    if (!piece) return;
    engine::MeshFilter* filter = piece->GetComponent<engine::MeshFilter>();
    if (!filter) filter = &piece->gameObject().AddComponent<engine::MeshFilter>();
    filter->mesh = std::move(mesh);
}

void Parts::ChangeMaterials(int index, const std::vector<engine::MaterialPtr>& materials) {
    Part* piece = PieceAt(index);
    if (!piece) return;
    if (auto* r = piece->GetComponent<engine::MeshRenderer>()) r->sharedMaterials = materials;  // keeps its room
}

std::vector<engine::MeshPtr> Parts::Meshes() const {
    std::vector<engine::MeshPtr> out;
    for (auto& ref : _parts) {
        engine::MeshFilter* filter = ref ? ref->GetComponent<engine::MeshFilter>() : nullptr;
        out.push_back(filter ? filter->mesh : nullptr);
    }
    return out;
}

void Parts::Play() { StartRoutine(Ungrouping()); }

Parts& Parts::MakeReady(const Parts& templ) {
    engine::GameObject& made = engine::Instantiate(templ.gameObject());
    Parts& parts = *made.GetComponent<Parts>();
    parts.Centres.reserve(parts._parts.size());
    parts._partTransforms.reserve(parts._parts.size());
    for (auto& ref : parts._parts) {
        Part* piece = ref.get();
        if (!piece) {
            parts._readyPivots.emplace_back();
            parts._readyBoxes.emplace_back();
            continue;
        }
        // The pivot stands where the piece's parent is (a new child's place), so the piece keeps its
        // local values to the bit under it; SetUpPieces puts it back beside the pivot first.
        engine::Transform& t = piece->transform();
        engine::GameObject& pivot = engine::GameObject::Create(piece->gameObject().name() + "_centre", t.parent());
        t.SetParent(&pivot.transform(), false);
        parts._readyPivots.emplace_back(&pivot.transform());
        parts._readyBoxes.emplace_back(&piece->gameObject().AddComponent<engine::BoxCollider>());
    }
    parts._parked.Park(made);
    return parts;
}

void Parts::Unpark(const Vector3& position, const engine::Quaternion& rotation) {
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    _parked.Unpark();
}

void Parts::SetUpPieces() {
    _partTransforms.clear();
    for (std::size_t j = 0; j < _parts.size(); ++j) {
        Part* piece = _parts[j].get();
        if (!piece) {
            _partTransforms.emplace_back();
            continue;
        }
        engine::Transform& t = piece->transform();
        // 1. A pivot beside the piece (a ready copy's, made at load, has the piece under it: the
        //    piece goes back beside it, so what follows is the same as for a new pivot).
        engine::Transform* ready = j < _readyPivots.size() ? _readyPivots[j].get() : nullptr;
        if (ready && t.parent() == ready) t.SetParent(ready->parent(), false);
        engine::Transform& pivot =
            ready ? *ready : engine::GameObject::Create(piece->gameObject().name() + "_centre", t.parent()).transform();
        // 2. The pieces are modelled at a tenth of their size under a parent scaled by a tenth.
        t.SetLocalScale(Vector3(10));
        // 3. The pivot sits at the centre of the piece's new mesh and carries the piece.
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        pivot.SetPosition(renderer ? renderer->bounds().center : t.position());
        t.SetParent(&pivot, true);
        // 4. The new mesh is centred where the template's piece was.
        if (j < Centres.size()) pivot.SetPosition(Centres[j]);
        // 5. It can be blown about.
        engine::BoxCollider* readyBox = j < _readyBoxes.size() ? _readyBoxes[j].get() : nullptr;
        auto& box = readyBox ? *readyBox : piece->gameObject().AddComponent<engine::BoxCollider>();
        if (engine::Mesh* mesh = renderer ? renderer->mesh() : nullptr) {
            box.SetCenter(mesh->bounds().center);
            box.SetSize(glm::max(mesh->bounds().size(), Vector3(0.02f)));
        }
        _partTransforms.emplace_back(&pivot);
    }
}

engine::Routine Parts::Ungrouping() {
    // 1. Pivots; give the player a moment to see the body gathered.
    SetUpPieces();
    co_await engine::NextFrame();
    if (_parts.empty()) {
        // Nothing to fly: hand straight back rather than keep the player waiting on an empty stage.
        engine::Log::Warn("Parts: the assembly animation has no pieces");
    } else {
        co_await engine::Wait(1);
        // 2. The highest wave first; the cannon turns the camera.
        int level = 0;
        for (auto& ref : _parts)
            if (ref) level = std::max(level, ref->Priority);
        General* hub = General::Instance.get();
        Cannon* cannon = hub ? hub->Cannon.get() : nullptr;
        if (cannon) cannon->StartCharge();
        const Vector3 target = cannon ? cannon->Point() : transform().position();
        // 3-5. Wave by wave, piece by piece.
        for (; level >= 0; --level) {
            co_await engine::Wait(_delayBetweenPartsPriority);
            for (std::size_t i = 0; i < _parts.size(); ++i) {
                Part* piece = _parts[i].get();
                if (!piece || piece->Priority != level || i >= _partTransforms.size()) continue;
                StartRoutine(MoveTo(_partTransforms[i], target, _speed));
                co_await engine::Wait(_delayBetweenParts);
            }
        }
        // 6. The last flight lands.
        co_await engine::Wait(0.5f);
    }
    if (Callback) Callback();
    co_await engine::NextFrame();
    engine::Destroy(gameObject());
}

engine::Routine Parts::MoveTo(engine::Ref<engine::Transform> pivot, Vector3 target, float speed) {
    engine::Transform* t = pivot.get();
    if (!t) co_return;
    const Vector3 origin = t->position();
    const Vector3 d = target - origin;
    float progress = 0;
    while (true) {
        co_await engine::NextFrame();
        t = pivot.get();
        if (!t) co_return;
        progress += engine::Time::deltaTime() * speed;
        if (progress >= 1) {
            t->SetPosition(origin + d);
            co_return;
        }
        const float x = _curveX.Evaluate(progress);
        t->SetPosition({origin.x + d.x * x, origin.y + d.y * progress + _curveY.Evaluate(progress),
                        origin.z + d.z * x});
    }
}

void Parts::Explode(engine::Transform& origin) {
    for (auto& ref : _parts) {
        Part* piece = ref.get();
        if (!piece) continue;
        piece->transform().SetParent(nullptr, true);
        if (auto* body = piece->GetComponent<engine::Rigidbody>()) {
            body->SetIsKinematic(false);
            body->AddExplosionForce(1, origin.position(), 4, -2, engine::ForceMode::VelocityChange);
        }
    }
}

}  // namespace game
