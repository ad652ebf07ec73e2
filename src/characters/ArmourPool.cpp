/*
 * Moves ready-made armour pieces between parked and flying. Start takes the first armour template
 * a character offers and has Fill copy it; Take then wakes a copy and Return parks it again. Park
 * and Unpark change the same state in opposite directions, so a setting added to one needs its
 * counterpart in the other. The object pool picks the piece, while this code prepares it for
 * physics and rendering.
 */
#include "characters/ArmourPool.h"

#include <algorithm>

#include "characters/ArmourPiece.h"
#include "characters/PartsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {
engine::MeshRenderer* MeshOf(engine::GameObject& piece) { return piece.GetComponentInChildren<engine::MeshRenderer>(true); }
}  // namespace

ArmourPool::ArmourPool() = default;
// A copy starts empty: pieces belong to the pool that made them.
ArmourPool::ArmourPool(const ArmourPool& o) : Behaviour(o) {}

void ArmourPool::Start() {
    // Sized from the characters the level holds on its first frame.
    const engine::Transform* armour = nullptr;
    int characters = 0;
    for (PartsManager* m : engine::FindObjectsOfType<PartsManager>()) {
        ++characters;
        if (!armour) armour = m->ArmorParent();
    }
    if (!armour) return;
    // Three characters give (3 + 2) * 15 = 75 pieces; five would give 105 and are held to 90.
    Fill(armour->gameObject(), std::min((characters + kLaterCharacters) * kPiecesPerCharacter, kMaxPieces));
}

void ArmourPool::Fill(const engine::GameObject& armourTemplate, int count) {
    if (_template && _template.get() != &armourTemplate) return;  // one template per pool
    _template = const_cast<engine::GameObject*>(&armourTemplate);
    // The template's layers are remembered because parking overwrites those of the copies; root
    // and mesh may differ, so each has its own.
    _rootLayer = armourTemplate.layer();
    if (auto* mesh = const_cast<engine::GameObject&>(armourTemplate).GetComponentInChildren<engine::MeshRenderer>(true))
        _meshLayer = mesh->gameObject().layer();
    _pieces.Fill(armourTemplate, count, &transform(), [](engine::GameObject& piece) {
        // Everything a flight needs is made now: the shrink and the box the piece collides with.
        if (!piece.GetComponent<ArmourPiece>()) piece.AddComponent<ArmourPiece>();
        if (engine::MeshRenderer* mesh = MeshOf(piece)) {
            if (!mesh->gameObject().GetComponent<engine::BoxCollider>()) mesh->gameObject().AddComponent<engine::BoxCollider>();
            // Reserving now keeps a later copy of up to eight materials from allocating in play.
            mesh->sharedMaterials.reserve(kMaterialsPerPiece);  // a skin piece's materials are copied in
        }
        Park(piece);
    });
}

engine::GameObject* ArmourPool::Take(const engine::GameObject& armourTemplate) {
    // A null result also covers a pool that was never filled, as no template is set then.
    if (_template.get() != &armourTemplate) return nullptr;
    engine::GameObject* piece = _pieces.Take();
    if (!piece) return nullptr;
    // A piece taken back in mid-flight would otherwise go on shrinking and return itself to the
    // pool under its new user.
    if (auto* flight = piece->GetComponent<ArmourPiece>()) flight->Stop();  // the oldest, taken back
    Unpark(*piece);
    return piece;
}

bool ArmourPool::Return(engine::GameObject& piece) {
    // Ownership is settled before parking, so a foreign piece is left untouched for the caller to
    // deal with.
    if (!_pieces.Return(piece)) return false;
    Park(piece);
    return true;
}

void ArmourPool::Park(engine::GameObject& piece) {
    piece.SetLayer(engine::Layers::Parked);
    if (engine::MeshRenderer* mesh = MeshOf(piece)) {
        mesh->SetEnabled(false);
        mesh->gameObject().SetLayer(engine::Layers::Parked);
    }
    if (auto* body = piece.GetComponent<engine::Rigidbody>()) {
        // Motion is cleared before the body sleeps, so no speed from the last flight remains.
        body->SetUseGravity(false);
        body->SetVelocity(engine::Vector3(0));
        body->SetAngularVelocity(engine::Vector3(0));
        body->Sleep();
    }
}

void ArmourPool::Unpark(engine::GameObject& piece) const {
    piece.SetLayer(_rootLayer);
    if (engine::MeshRenderer* mesh = MeshOf(piece)) {
        mesh->SetEnabled(true);
        mesh->gameObject().SetLayer(_meshLayer);
    }
    if (auto* body = piece.GetComponent<engine::Rigidbody>()) {
        const auto* original = _template ? _template->GetComponent<engine::Rigidbody>() : nullptr;
        // Gravity follows the template's body and defaults to on when the template has none.
        body->SetUseGravity(original ? original->useGravity() : true);
        body->SetVelocity(engine::Vector3(0));
        body->SetAngularVelocity(engine::Vector3(0));
        body->WakeUp();
    }
}

}  // namespace game
