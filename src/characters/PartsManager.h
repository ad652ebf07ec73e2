#pragma once
// Owns a character's fifteen body parts and dresses them: one skin model per distinct skin worn,
// showing only the worn pieces, each model following the ragdoll's bones. Models taken off are kept
// (hidden, their followers off), so dressing again in a skin worn before makes nothing. Also the whole-body
// operations (ragdoll on/off, show, hide, break all, explosion, parachute throw) and the frame's
// largest break damage for the player's close-up.
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "save/SelectedSkin.h"
#include "save/SkinInfo.h"
#include "save/SkinName.h"


namespace game {

class PartOfBody;
class BonesPositioner;

// A character's parts in body-part index order, read through their handles where they are kept (a
// part destroyed since reads null). A view, not a copy: valid while its manager lives, and nothing
// is allocated to walk it.
class PartList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PartOfBody*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = PartOfBody*;
        iterator() = default;
        explicit iterator(const engine::Ref<PartOfBody>* at) : at_(at) {}
        PartOfBody* operator*() const;
        iterator& operator++() { return ++at_, *this; }
        iterator operator++(int) { return iterator(at_++); }
        bool operator==(const iterator& o) const = default;

    private:
        const engine::Ref<PartOfBody>* at_ = nullptr;
    };

    explicit PartList(const std::vector<engine::Ref<PartOfBody>>& parts) : parts_(&parts) {}
    iterator begin() const { return iterator(parts_->data()); }
    iterator end() const { return iterator(parts_->data() + parts_->size()); }
    std::size_t size() const { return parts_->size(); }
    bool empty() const { return parts_->empty(); }
    PartOfBody* operator[](std::size_t i) const;

private:
    const std::vector<engine::Ref<PartOfBody>>* parts_;
};

class PartsManager : public engine::Behaviour<PartsManager> {
public:
    static constexpr const char* kTypeName = "PartsManager";

    // Settings (the character prefab fills them).
    SkinInfo _skin;                                                 // the skin worn on each body part
    engine::Ref<engine::GameObject> _skeletion;                     // the skeleton model
    std::vector<engine::Ref<engine::GameObject>> _skins;            // one model template per SkinName
    engine::Ref<engine::Transform> _armorParent;                    // flying armour template
    std::vector<engine::Ref<PartOfBody>> _parts;                    // body-part index order
    engine::Ref<engine::ParticleSystem> _fireEffect, _electricityEffect;  // mesh-covering templates
    std::vector<engine::Ref<engine::Transform>> _bones;             // the bones the models follow

    // The part that took the largest break damage this frame, and that damage (player only).
    engine::Ref<PartOfBody> MaxDamagePart;
    float MaxDamage = 0;

    void InitializeParts(engine::RigidbodyInterpolation interpolation, float forceBreak,
                         const std::vector<engine::MaterialPtr>& customMaterials = {});
    void InitializePartsWithoutSkin(engine::RigidbodyInterpolation interpolation, float forceBreak);
    void InitializePelvis();
    void UpdateSkin();
    // Makes the model of every skin now, kept off until worn: later dressing makes nothing (the
    // player, whom the shop dresses in any skin during the level).
    void DressAhead();

    void EnableRagdoll();
    void DisableRagdoll();
    void Show();
    void Hide();
    void Skeletion();
    void ExplosionForce(const engine::Vector3& position, float force, float radius, float upwardsModifier);
    void Throw(const engine::Vector3& position, float force);
    void PartDamage(PartOfBody& part, float damage);
    // Every part whole and still again, no damage recorded (a pooled character going back into play).
    void ResetForReuse();

    SkinName CurrentSkin() const { return _currentSkin; }
    engine::ParticleSystem* FireEffect() const { return _fireEffect.get(); }
    engine::ParticleSystem* ElectricityEffect() const { return _electricityEffect.get(); }
    PartList Parts() const { return PartList(_parts); }
    PartOfBody* Part(int index) const;
    // The body-part index of `part`, or -1 when it is not one of this character's parts.
    int IndexOf(const PartOfBody& part) const;
    PartOfBody* Pelvis() const;
    engine::Rigidbody* Head() const { return _head.get(); }
    engine::Transform* ArmorParent() const { return _armorParent.get(); }
    // The models of the current dress, in the order they were made.
    std::vector<engine::GameObject*> InstateSkins() const;
    std::vector<BonesPositioner*> BonesPositioners() const;
    const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& Skeletons() const { return _skeletons; }

    // A character placed with a dummy head wears one skin drawn when it wakes.
    bool WearsRandomSkin() const { return _skin.head == SkinName::dummy; }
    static SkinName DrawRandomSkin();

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    SelectedSkin GetSkinParts() const;
    void SetSkinParts(const SelectedSkin& worn);
    int SkeletonIndex(const PartOfBody& part) const;
    // The kept model of skin `s`, made now when there is none (or it lost a piece); -1 without a
    // template for it.
    int WardrobeModel(SkinName s);
    void DropWardrobeModel(std::size_t m);
    engine::SkinnedMeshRenderer* WardrobePiece(std::size_t m, std::size_t k) const;
    std::size_t WardrobePieceCount(std::size_t m) const;

    SkinName _currentSkin = SkinName::dummy;
    std::vector<engine::Ref<engine::GameObject>> _instateSkins;
    std::vector<engine::Ref<BonesPositioner>> _bonesPositioners;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _skeletons;
    engine::Ref<PartOfBody> _pelvis;
    engine::Ref<engine::Rigidbody> _head;

    // Every skin model made for this character. Model m: its skin, its bone follower and its
    // pieces (_wardrobePieces from _wardrobeFirstPiece[m] to _wardrobeFirstPiece[m + 1], in the
    // model's order, with whether each was drawn as made).
    std::vector<SkinName> _wardrobeSkins;
    std::vector<engine::Ref<engine::GameObject>> _wardrobeModels;
    std::vector<engine::Ref<BonesPositioner>> _wardrobeFollowers;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _wardrobePieces;
    std::vector<bool> _wardrobePieceDrawn;
    std::vector<int> _wardrobeFirstPiece{0};
    // A dressing's working lists, kept from one to the next; each part's skeleton piece name
    // without "Skeleton" (what its skin piece's name holds).
    std::vector<int> _dressModels;
    std::vector<engine::SkinnedMeshRenderer*> _chosen;
    std::vector<std::string> _pieceNames;
};

}  // namespace game
