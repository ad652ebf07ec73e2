#include "characters/PartsManager.h"

#include <algorithm>
#include <string>

#include "audio_fx/ParticleManager.h"
#include "characters/BonesPositioner.h"
#include "characters/PartOfBody.h"
#include "characters/Player.h"
#include "characters/PlayerClone.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "save/BodyPartIndex.h"
#include "save/LoaderData.h"

namespace game {

using engine::Vector3;

void PartsManager::Fields(engine::FieldVisitor& f) {
    for (int i = 0; i < kBodyPartCount; ++i) f(BodyPartFieldName(i), _skin.At(i));
    f("_skeletion", _skeletion);
    f("_skins", _skins);
    f("_armorParent", _armorParent);
    f("_parts", _parts);
    f("_fireEffect", _fireEffect);
    f("_electricityEffect", _electricityEffect);
    f("_bones", _bones);
    f("MaxDamagePart", MaxDamagePart);
    f("MaxDamage", MaxDamage);
    f("_currentSkin", _currentSkin);
    f("_instateSkins", _instateSkins);
    f("_bonesPositioners", _bonesPositioners);
    f("_skeletons", _skeletons);
    f("_pelvis", _pelvis);
    f("_head", _head);
}

void PartsManager::Awake() {
    // 1-2. A character placed with a dummy head wears one random full skin.
    _currentSkin = _skin.head;
    if (WearsRandomSkin()) {
        const SkinName r = DrawRandomSkin();
        _currentSkin = r;
        for (int i = 0; i < kBodyPartCount; ++i) _skin.At(i) = r;
    }
    // 3. Skeleton pieces stay hidden until a part breaks.
    _skeletons.clear();
    if (engine::GameObject* skeleton = _skeletion.get()) {
        for (auto* r : skeleton->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
            r->SetEnabled(false);
            _skeletons.emplace_back(r);
        }
    }
}

SkinName PartsManager::DrawRandomSkin() { return static_cast<SkinName>(engine::Random::Range(1, kSkinCount)); }

PartOfBody* PartsManager::Pelvis() const { return _pelvis.get(); }

PartOfBody* PartList::iterator::operator*() const { return at_->get(); }
PartOfBody* PartList::operator[](std::size_t i) const { return (*parts_)[i].get(); }

PartOfBody* PartsManager::Part(int index) const {
    return index >= 0 && index < static_cast<int>(_parts.size()) ? _parts[static_cast<std::size_t>(index)].get()
                                                                  : nullptr;
}

int PartsManager::IndexOf(const PartOfBody& part) const {
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (_parts[i].get() == &part) return static_cast<int>(i);
    return -1;
}

std::vector<engine::GameObject*> PartsManager::InstateSkins() const {
    std::vector<engine::GameObject*> out;
    for (auto& m : _instateSkins)
        if (m) out.push_back(m.get());
    return out;
}

std::vector<BonesPositioner*> PartsManager::BonesPositioners() const {
    std::vector<BonesPositioner*> out;
    for (auto& b : _bonesPositioners)
        if (b) out.push_back(b.get());
    return out;
}

SelectedSkin PartsManager::GetSkinParts() const {
    SelectedSkin worn;
    worn.selectedParts = SaveArray<int>(_skin.ToSelectedParts());
    return worn;
}

void PartsManager::SetSkinParts(const SelectedSkin& worn) { _skin = SkinInfo::FromSelectedParts(worn.selectedParts.items()); }

// ---------------------------------------------------------------- initialization

void PartsManager::InitializeParts(engine::RigidbodyInterpolation interpolation, float forceBreak,
                                   const std::vector<engine::MaterialPtr>& customMaterials) {
    InitializePartsWithoutSkin(interpolation, forceBreak);
    if (!customMaterials.empty())
        for (auto* r : gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            r->sharedMaterials = customMaterials;
    UpdateSkin();
}

void PartsManager::InitializePartsWithoutSkin(engine::RigidbodyInterpolation interpolation, float forceBreak) {
    for (auto& p : _parts) {
        PartOfBody* part = p.get();
        if (!part) continue;
        part->Initialize(*this);
        if (engine::Rigidbody* body = part->Rigidbody()) body->SetInterpolation(interpolation);
        part->ForceBreak = forceBreak;
    }
    InitializePelvis();
}

void PartsManager::InitializePelvis() {
    _pelvis = Part(kPelvis);
    PartOfBody* head = Part(kHead);
    _head = head ? head->Rigidbody() : nullptr;
}

int PartsManager::SkeletonIndex(const PartOfBody& part) const {
    engine::SkinnedMeshRenderer* own = part.SkeletionskinnedRenderer.get();
    for (std::size_t k = 0; own && k < _skeletons.size(); ++k)
        if (_skeletons[k].get() == own) return static_cast<int>(k);
    return -1;
}

void PartsManager::UpdateSkin() {
    // 1. The player and its clones wear the player's chosen pieces.
    if (GetComponentInParent<Player>() || GetComponentInParent<PlayerClone>()) {
        if (LoaderData* store = LoaderData::Instance.get())
            SetSkinParts(store->SelectedSkin());
        else
            engine::Log::Warn("No progression store: ", gameObject().name(), " keeps its skin");
    }

    // 2. The previous dress goes.
    for (auto& m : _instateSkins)
        if (engine::GameObject* model = m.get()) {
            model->SetActive(false);
            engine::Destroy(*model);
        }
    for (auto& b : _bonesPositioners)
        if (BonesPositioner* follower = b.get()) engine::Destroy(*follower);
    _bonesPositioners.clear();

    // 3. One model per distinct skin; pick each part's piece from its skin's model.
    std::vector<engine::GameObject*> models;
    std::vector<SkinName> used;
    std::vector<engine::SkinnedMeshRenderer*> chosen;
    for (int i = 0; i < static_cast<int>(_parts.size()); ++i) {
        PartOfBody* part = _parts[static_cast<std::size_t>(i)].get();
        const SkinName s = _skin.At(i);
        const auto si = static_cast<std::size_t>(s);
        engine::GameObject* model = nullptr;
        auto found = std::find(used.begin(), used.end(), s);
        if (found != used.end()) {
            model = models[static_cast<std::size_t>(found - used.begin())];
        } else {
            engine::GameObject* templ = si < _skins.size() ? _skins[si].get() : nullptr;
            if (!templ) {
                engine::Log::Warn(gameObject().name(), ": no model for skin ", SkinNameText(s));
                continue;
            }
            model = &engine::Instantiate(*templ, &transform());
            model->transform().SetLocalPosition(Vector3(0));
            model->transform().SetRotation(engine::math::Identity());
            models.push_back(model);
            used.push_back(s);
        }
        const int k = part ? SkeletonIndex(*part) : -1;
        auto pieces = model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
        if (k < 0 || k >= static_cast<int>(pieces.size())) {
            engine::Log::Warn(gameObject().name(), ": skin ", SkinNameText(s), " has no piece for body part ", i);
            continue;
        }
        chosen.push_back(pieces[static_cast<std::size_t>(k)]);
    }

    // 4. Only the worn pieces remain in each model.
    for (engine::GameObject* model : models)
        for (auto* piece : model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            if (std::find(chosen.begin(), chosen.end(), piece) == chosen.end()) {
                piece->gameObject().SetActive(false);
                engine::Destroy(piece->gameObject());
            }

    // 5. Each part takes the chosen piece whose name holds its skeleton piece's name.
    for (auto& p : _parts) {
        PartOfBody* part = p.get();
        if (!part) continue;
        const int k = SkeletonIndex(*part);
        if (k < 0) continue;
        engine::SkinnedMeshRenderer* skeleton = _skeletons[static_cast<std::size_t>(k)].get();
        std::string n = skeleton->gameObject().name();
        for (auto at = n.find("Skeleton"); at != std::string::npos; at = n.find("Skeleton"))
            n.erase(at, 8);
        bool matched = false;
        for (auto* piece : chosen)
            if (piece->gameObject().name().find(n) != std::string::npos) {
                part->SkinnedRenderer = piece;
                matched = true;
            }
        if (!matched) engine::Log::Warn(gameObject().name(), ": no skin piece is named after ", n);
        part->SkeletionskinnedRenderer = skeleton;
    }

    // 6. Every model follows the ragdoll's bones.
    for (engine::GameObject* model : models) {
        auto& follower = gameObject().AddComponent<BonesPositioner>();
        follower.Bones = _bones;
        follower.InitilizeBones(model->transform());
        follower.CopyPose();
        _bonesPositioners.emplace_back(&follower);
    }

    // 7. The new dress.
    _instateSkins.assign(models.begin(), models.end());
}

// ---------------------------------------------------------------- whole body

void PartsManager::EnableRagdoll() {
    for (auto& p : _parts)
        if (PartOfBody* part = p.get()) part->SetIsKinematic(false);
}

void PartsManager::DisableRagdoll() {
    for (auto& p : _parts)
        if (PartOfBody* part = p.get()) part->SetIsKinematic(true);
}

void PartsManager::Show() {
    for (auto& p : _parts)
        if (PartOfBody* part = p.get()) part->Show();
}

void PartsManager::Hide() {
    for (auto& p : _parts)
        if (PartOfBody* part = p.get()) part->Hide();
}

void PartsManager::Skeletion() {
    for (auto& p : _parts)
        if (PartOfBody* part = p.get()) part->Skeletion();
}

void PartsManager::ExplosionForce(const Vector3& position, float force, float radius, float upwardsModifier) {
    for (auto& p : _parts) {
        PartOfBody* part = p.get();
        if (!part) continue;
        part->ChangeVelocity(Vector3(0));
        part->AddExplosionForce(position, force, radius, upwardsModifier);
    }
}

void PartsManager::Throw(const Vector3& position, float force) {
    if (ParticleManager* fx = ParticleManager::Instance.get())
        if (PartOfBody* pelvis = _pelvis.get()) fx->FallOnParachute(pelvis->transform().position());
    for (auto& p : _parts) {
        PartOfBody* part = p.get();
        if (!part) continue;
        part->ChangeVelocity(Vector3(0));
        part->AddExplosionForce(position, force, 100, 3);
    }
}

void PartsManager::ResetForReuse() {
    MaxDamagePart = nullptr;
    MaxDamage = 0;
    for (auto& p : _parts)
        if (PartOfBody* part = p.get()) part->ResetForReuse();
}

void PartsManager::PartDamage(PartOfBody& part, float damage) {
    if (damage > MaxDamage) {
        MaxDamagePart = &part;
        MaxDamage = damage;
    }
}

}  // namespace game
