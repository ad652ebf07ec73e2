/*
 * Turns the per-part skin choice in _skin into visible meshes and passes whole-body orders on to
 * the parts. Awake must run first, because it fills _skeletons, and a renderer's position in that
 * list is also the position of the matching piece in a skin model. InitializeParts then prepares
 * the parts and calls UpdateSkin, which gets models from the wardrobe lists by index, switches
 * pieces on or off and hands each part its renderer. The wardrobe lists only grow, so an index
 * once given out stays valid.
 */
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

namespace {
// A dropped wardrobe entry's skin: none matches it.
constexpr auto kNoSkin = static_cast<SkinName>(-1);
}  // namespace

// The wardrobe lists are visited together because the indices and offsets in some of them point
// into the others. _dressModels, _chosen and _pieceNames are left out: UpdateSkin refills the
// first two at each dressing and works the names out again when their count differs from the
// parts.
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
    f("_wardrobeSkins", _wardrobeSkins);
    f("_wardrobeModels", _wardrobeModels);
    f("_wardrobeFollowers", _wardrobeFollowers);
    f("_wardrobePieces", _wardrobePieces);
    f("_wardrobePieceDrawn", _wardrobePieceDrawn);
    f("_wardrobeFirstPiece", _wardrobeFirstPiece);
}

void PartsManager::Awake() {
    // 1-2. A character placed with a dummy head wears one random full skin.
    _currentSkin = _skin.head;
    // The draw comes after _currentSkin took the head's skin, so it must replace both that value
    // and every entry of _skin. A later SetSkinParts changes _skin alone.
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
// There is no range check here, unlike PartsManager::Part, so i must be below size(). The result
// can still be null.
PartOfBody* PartList::operator[](std::size_t i) const { return (*parts_)[i].get(); }

PartOfBody* PartsManager::Part(int index) const {
    // The sign is tested before the cast, so -1 from IndexOf gives null instead of a huge unsigned
    // index.
    return index >= 0 && index < static_cast<int>(_parts.size()) ? _parts[static_cast<std::size_t>(index)].get()
                                                                  : nullptr;
}

int PartsManager::IndexOf(const PartOfBody& part) const {
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (_parts[i].get() == &part) return static_cast<int>(i);
    return -1;
}

// Destroyed models are skipped, so the result can be shorter than _instateSkins and positions in
// the two need not agree.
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
    // This comes before UpdateSkin, so it reaches the renderers present now and not the models
    // that dressing makes afterwards.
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
    // Part lookups are cached last. Until this has run, Pelvis() and Head() are null and Throw
    // plays no parachute effect.
    InitializePelvis();
}

void PartsManager::InitializePelvis() {
    _pelvis = Part(kPelvis);
    PartOfBody* head = Part(kHead);
    _head = head ? head->Rigidbody() : nullptr;
}

// The result is also the piece number inside a skin model, so skin templates must list their
// renderers in the skeleton's order. A part without a skeleton renderer gives -1.
int PartsManager::SkeletonIndex(const PartOfBody& part) const {
    engine::SkinnedMeshRenderer* own = part.SkeletionskinnedRenderer.get();
    for (std::size_t k = 0; own && k < _skeletons.size(); ++k)
        if (_skeletons[k].get() == own) return static_cast<int>(k);
    return -1;
}

void PartsManager::UpdateSkin() {
    // 1. The player and its clones wear the player's chosen pieces.
    if (GetComponentInParent<Player>() || GetComponentInParent<PlayerClone>()) {
        // Without a store the dressing goes on with whatever _skin already holds.
        if (LoaderData* store = LoaderData::Instance.get())
            SetSkinParts(store->SelectedSkin());
        else
            engine::Log::Warn("No progression store: ", gameObject().name(), " keeps its skin");
    }

    // 2. The previous dress comes off; its models are kept for a later one. The lists have room for
    // a dress of every skin from the first dressing on.
    _instateSkins.clear();
    _bonesPositioners.clear();
    _instateSkins.reserve(kSkinCount);
    _bonesPositioners.reserve(kSkinCount);
    _dressModels.reserve(kSkinCount);
    // A part adds at most one piece, so this room is enough.
    _chosen.reserve(_parts.size());

    // 3. One model per distinct skin; pick each part's piece from its skin's model.
    _dressModels.clear();
    _chosen.clear();
    for (int i = 0; i < static_cast<int>(_parts.size()); ++i) {
        PartOfBody* part = _parts[static_cast<std::size_t>(i)].get();
        const SkinName s = _skin.At(i);
        int m = -1;
        // Parts that share a skin share its model. With an empty wardrobe and parts wearing skins
        // 3, 3 and 5, the first makes model 0, the second finds it here and the third makes model
        // 1, leaving _dressModels as {0, 1}.
        for (int d : _dressModels)
            if (_wardrobeSkins[static_cast<std::size_t>(d)] == s) m = d;
        if (m < 0) {
            m = WardrobeModel(s);
            // The failed skin is not remembered, so each part wearing it tries again and logs its
            // own warning.
            if (m < 0) {
                engine::Log::Warn(gameObject().name(), ": no model for skin ", SkinNameText(s));
                continue;
            }
            _dressModels.push_back(m);
        }
        const int k = part ? SkeletonIndex(*part) : -1;
        const auto mi = static_cast<std::size_t>(m);
        // Piece numbers run from 0 to count - 1: with 14 pieces, k = 13 passes and k = 14 is
        // refused. A missing part arrives here as -1.
        if (k < 0 || k >= static_cast<int>(WardrobePieceCount(mi))) {
            engine::Log::Warn(gameObject().name(), ": skin ", SkinNameText(s), " has no piece for body part ", i);
            continue;
        }
        // The renderer's own pointer is kept, not a place in _wardrobePieces, so the list may grow
        // when a later part needs a new model.
        _chosen.push_back(WardrobePiece(mi, static_cast<std::size_t>(k)));
    }

    // 4. The worn models show only the worn pieces, each as it was made; the rest are put away.
    for (std::size_t m = 0; m < _wardrobeModels.size(); ++m) {
        engine::GameObject* model = _wardrobeModels[m].get();
        if (!model) continue;
        const bool worn = std::find(_dressModels.begin(), _dressModels.end(), static_cast<int>(m)) != _dressModels.end();
        // Followers of models put away stop too, so bones are copied for worn models alone.
        if (BonesPositioner* follower = _wardrobeFollowers[m].get()) follower->SetEnabled(worn);
        if (!worn) {
            if (model->activeSelf()) model->SetActive(false);
            continue;
        }
        for (std::size_t k = 0; k < WardrobePieceCount(m); ++k) {
            engine::SkinnedMeshRenderer* piece = WardrobePiece(m, k);
            const bool on = std::find(_chosen.begin(), _chosen.end(), piece) != _chosen.end();
            if (piece->gameObject().activeSelf() != on) piece->gameObject().SetActive(on);
            // The drawn flag has the same index as the piece. Putting it back undoes any change
            // made to the renderer since the model was made.
            if (on) piece->SetEnabled(_wardrobePieceDrawn[static_cast<std::size_t>(_wardrobeFirstPiece[m]) + k]);
        }
        // The model is switched on after its pieces are set, so it never appears with the pieces
        // of an earlier dress.
        if (!model->activeSelf()) model->SetActive(true);
    }

    // 5. Each part takes the chosen piece whose name holds its skeleton piece's name.
    if (_pieceNames.size() != _parts.size()) _pieceNames.assign(_parts.size(), std::string());
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        PartOfBody* part = _parts[i].get();
        if (!part) continue;
        const int k = SkeletonIndex(*part);
        if (k < 0) continue;
        engine::SkinnedMeshRenderer* skeleton = _skeletons[static_cast<std::size_t>(k)].get();
        std::string& n = _pieceNames[i];
        // The name is worked out once and reused by later dressings. For example, "HeadSkeleton"
        // becomes "Head", which a piece called "Red_Head" contains.
        if (n.empty()) {
            n = skeleton->gameObject().name();
            for (auto at = n.find("Skeleton"); at != std::string::npos; at = n.find("Skeleton"))
                n.erase(at, 8);
        }
        bool matched = false;
        // The search does not stop at the first hit, so the last match in part order wins. Piece
        // names should therefore contain just one part's name: "Arm" would match both "Arm" and
        // "ForeArm".
        for (auto* piece : _chosen)
            if (piece->gameObject().name().find(n) != std::string::npos) {
                part->SkinnedRenderer = piece;
                matched = true;
            }
        if (!matched) engine::Log::Warn(gameObject().name(), ": no skin piece is named after ", n);
        part->SkeletionskinnedRenderer = skeleton;
    }

    // 6. Every worn model stands on the character and follows the ragdoll's bones.
    for (int m : _dressModels) {
        // No null tests are needed: each index came from WardrobeModel during this call, which
        // found the model and follower present or made them.
        const auto mi = static_cast<std::size_t>(m);
        engine::GameObject* model = _wardrobeModels[mi].get();
        model->transform().SetLocalPosition(Vector3(0));
        model->transform().SetRotation(engine::math::Identity());
        BonesPositioner* follower = _wardrobeFollowers[mi].get();
        // The pose is copied after the root is placed, since moving the root later would carry the
        // bones along with it.
        follower->CopyPose();
        _bonesPositioners.emplace_back(follower);
        // 7. The new dress.
        _instateSkins.emplace_back(model);
    }
}

// Call it after UpdateSkin. _dressModels tells which models are worn, and any model not listed
// there is switched off here.
void PartsManager::DressAhead() {
    for (int s = 0; s < kSkinCount; ++s) {
        const auto skin = static_cast<SkinName>(s);
        bool worn = false;
        for (int d : _dressModels) worn = worn || _wardrobeSkins[static_cast<std::size_t>(d)] == skin;
        if (worn) continue;
        const int m = WardrobeModel(skin);
        if (m < 0) continue;
        const auto mi = static_cast<std::size_t>(m);
        // A newly made model comes with its follower running, so both are switched off until
        // UpdateSkin wears them.
        if (BonesPositioner* follower = _wardrobeFollowers[mi].get()) follower->SetEnabled(false);
        _wardrobeModels[mi]->SetActive(false);
    }
}

std::size_t PartsManager::WardrobePieceCount(std::size_t m) const {
    // _wardrobeFirstPiece starts as {0} and gains one entry per model, so m + 1 exists for every
    // model. With {0, 15, 32}, model 1 starts at 15 and has 17 pieces.
    return static_cast<std::size_t>(_wardrobeFirstPiece[m + 1] - _wardrobeFirstPiece[m]);
}

// k must be below WardrobePieceCount(m). The result is null once the piece has been destroyed.
engine::SkinnedMeshRenderer* PartsManager::WardrobePiece(std::size_t m, std::size_t k) const {
    return _wardrobePieces[static_cast<std::size_t>(_wardrobeFirstPiece[m]) + k].get();
}

void PartsManager::DropWardrobeModel(std::size_t m) {
    // The entry stays, matching no skin again, so that the dressing's model indices hold.
    if (engine::GameObject* model = _wardrobeModels[m].get()) {
        model->SetActive(false);
        engine::Destroy(*model);
    }
    // The follower is a component of the character, not of the model, so destroying the model does
    // not remove it.
    if (BonesPositioner* follower = _wardrobeFollowers[m].get()) engine::Destroy(*follower);
    _wardrobeModels[m] = nullptr;
    _wardrobeFollowers[m] = nullptr;
    // The dropped model's piece entries also stay in place, because removing them would shift the
    // ranges of all later models.
    _wardrobeSkins[m] = kNoSkin;
}

int PartsManager::WardrobeModel(SkinName s) {
    // A kept model serves while it and all its pieces are there (a cut can take a piece away).
    for (std::size_t m = 0; m < _wardrobeSkins.size(); ++m) {
        if (_wardrobeSkins[m] != s) continue;
        bool whole = _wardrobeModels[m] && _wardrobeFollowers[m];
        for (std::size_t k = 0; whole && k < WardrobePieceCount(m); ++k) whole = WardrobePiece(m, k) != nullptr;
        if (whole) return static_cast<int>(m);
        // A model that lost a piece is replaced as a whole: its entry is retired and a new one is
        // added at the end under a new index.
        DropWardrobeModel(m);
        break;
    }
    const auto si = static_cast<std::size_t>(s);
    engine::GameObject* templ = si < _skins.size() ? _skins[si].get() : nullptr;
    // A skin number past the templates, or an empty slot, ends here before any list has grown.
    if (!templ) return -1;
    engine::GameObject& model = engine::Instantiate(*templ, &transform());
    model.transform().SetLocalPosition(Vector3(0));
    model.transform().SetRotation(engine::math::Identity());
    for (auto* piece : model.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        _wardrobePieces.emplace_back(piece);
        // The flag is read now, before any dressing or break can change the renderer.
        _wardrobePieceDrawn.push_back(piece->enabled());
    }
    // This closes the new model's range and opens the next one. If 30 pieces were listed and this
    // model has 15, it covers 30 to 44 and 45 is added.
    _wardrobeFirstPiece.push_back(static_cast<int>(_wardrobePieces.size()));
    auto& follower = gameObject().AddComponent<BonesPositioner>();
    // The bones are set before InitilizeBones and CopyPose, so both run with the list filled.
    follower.Bones = _bones;
    follower.InitilizeBones(model.transform());
    follower.CopyPose();  // its first copy makes its records: now, not when it is first worn
    // These three lists must grow together, since one index m reads all of them.
    _wardrobeSkins.push_back(s);
    _wardrobeModels.emplace_back(&model);
    _wardrobeFollowers.emplace_back(&follower);
    return static_cast<int>(_wardrobeModels.size() - 1);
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
        // Old motion is cleared first, so a part's speed after the blast does not depend on how it
        // was falling.
        part->ChangeVelocity(Vector3(0));
        part->AddExplosionForce(position, force, radius, upwardsModifier);
    }
}

void PartsManager::Throw(const Vector3& position, float force) {
    // The effect plays once for the body, at the pelvis, and is optional: the parts are thrown
    // without it too.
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
    // A record left from the last use would let Player::EndOfFrameStep show a close-up of an old
    // break.
    MaxDamagePart = nullptr;
    MaxDamage = 0;
    for (auto& p : _parts)
        if (PartOfBody* part = p.get()) part->ResetForReuse();
}

void PartsManager::PartDamage(PartOfBody& part, float damage) {
    // The comparison is strict, so the first of equal hits stays and zero damage is not recorded.
    // Damages 4, 9, 9 and 6 leave the first 9. Player::EndOfFrameStep clears the record, otherwise
    // later, smaller breaks would go unnoticed.
    if (damage > MaxDamage) {
        MaxDamagePart = &part;
        MaxDamage = damage;
    }
}

}  // namespace game
