#pragma once
// One of the fifteen bones of a ragdoll character. Records its speed every physics step and, when it
// hits a marked surface, decides from the speed it lost whether it breaks (shows its skeleton and
// throws off its skin piece), is cut off, shatters glass or is punched up. Remembers how it was
// attached so that it can be detached and re-attached for the cannon.
#include <vector>

#include "audio_fx/SpawnedEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PartsManager;
class Human;
class Ground;

// The armour pieces a cut threw, one at most per part of the cut chain, kept in place: a cut in
// play allocates no list.
class ThrownArmour {
public:
    static constexpr std::size_t kCapacity = 64;  // the longest chain a part walks
    void push_back(engine::GameObject* piece) {
        if (count_ < kCapacity) pieces_[count_++] = piece;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    engine::GameObject* const* begin() const { return pieces_; }
    engine::GameObject* const* end() const { return pieces_ + count_; }
    engine::GameObject* operator[](std::size_t i) const { return pieces_[i]; }

private:
    engine::GameObject* pieces_[kCapacity] = {};
    std::size_t count_ = 0;
};

class PartOfBody : public engine::Behaviour<PartOfBody> {
public:
    static constexpr const char* kTypeName = "PartOfBody";

    // The attachment recorded at initialization.
    struct JointInfo {
        engine::Ref<engine::CharacterJoint> Joint;  // null for the root part
        engine::Ref<engine::Transform> Parent;
        engine::Vector3 LocalPosition{0};
        engine::Quaternion LocalRotation{1, 0, 0, 0};
        engine::Ref<engine::Rigidbody> ConnectedBody;
        engine::Vector3 ConnectedAnchor{0};
    };

    float ForceBreak = 15;  // speed loss (m/s) above which a collision breaks the part
    engine::Ref<PartOfBody> ChildPart;  // the last part initialized whose joint connects to this one
    engine::Ref<engine::SkinnedMeshRenderer> SkinnedRenderer;           // the skin piece worn
    engine::Ref<engine::SkinnedMeshRenderer> SkeletionskinnedRenderer;  // hidden until the part breaks
    bool IsDestroyed = false;  // the player has counted this break

    // Optional plain mesh object shown while the part hangs detached (cannon, cut).
    engine::Ref<engine::GameObject> _staticRenderer;

    void Initialize(PartsManager& manager);
    void ResetPart();
    // ResetPart, and no motion or shaking remembered (a pooled character going back into play).
    void ResetForReuse();
    void Skeletion();
    void Show();
    void Hide();
    void Ungroup();
    void Group();
    void Cut(const engine::Vector3& point);
    ThrownArmour CutCurrentPart();
    void SetFire();
    void SetShake();
    void AddExplosionForce(const engine::Vector3& point, float force, float radius, float upwardsModifier);
    void ChangeVelocity(const engine::Vector3& velocity);
    engine::GameObject* FlyCurrentPartArmour();
    engine::GameObject* FlyArmourWithoutPhysics();
    ThrownArmour FlyingArmor(bool withChildrenParts);
    ThrownArmour FlyingArmorWithChildrenParts() { return FlyingArmor(true); }

    // Properties.
    engine::CharacterJoint* CurrentJoint() const { return _infoJoint.Joint.get(); }
    engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }
    engine::Transform* Transform() const { return _transform.get(); }
    int ConnectedCount() const { return _connectedCount; }
    bool IsSkeletion() const { return _isSkeletion; }
    bool IsCut() const { return _isCut; }
    bool IsShaking() const { return _isShaking; }
    bool IsKinematic() const;
    void SetIsKinematic(bool on);
    engine::Vector3 RigigbodyVelocity() const;
    void SetRigigbodyVelocity(const engine::Vector3& v);
    const engine::Vector3& LastVelocity() const { return _lastVelocity; }
    float LastSpeed() const { return _lastSpeed; }
    void SetJointForceBreak(float force);
    // Raises the vertical velocity to `v` when it is lower; never slows a faster rise.
    void SetMaxVelocityY(float v);
    PartOfBody* ParentPart() const { return _parentPart.get(); }
    // Whether the joints from this part up to the character's root part all hold (a part cut away,
    // or hanging from one, is not attached). Without a parts manager every part counts as attached.
    bool IsAttached() const;
    PartsManager* Manager() const;
    Human* Owner() const;
    const JointInfo& InfoJoint() const { return _infoJoint; }
    // The renderer that shows the part now: the skeleton when broken, else the skin.
    engine::SkinnedMeshRenderer* CurrentRenderer() const;

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetIsCut(bool cut);
    void SwitchMeshRenderer();
    void SwitchMeshSkinnedRenderer();
    // The reaction to a marked surface, once the speed lost in the impact is known.
    void ApplyCollisionRule(Ground& ground, const engine::Vector3& point, float damage);
    engine::Routine ResolveAfterStep(engine::Ref<Ground> ground, engine::Vector3 point, float speedBefore);
    void LandHard(const engine::Vector3& point);
    engine::GameObject* MakeArmour(bool withPhysics);
    engine::Routine Firing();
    engine::Routine Shaking();
    SpawnedEffect AttachEffect(const engine::ParticleSystem* effectTemplate);

    engine::Ref<PartOfBody> _parentPart;
    engine::Ref<PartsManager> _manager;
    engine::Ref<Human> _human;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Transform> _transform;
    JointInfo _infoJoint;
    int _connectedCount = 0;
    engine::Vector3 _lastVelocity{0};
    float _lastSpeed = 0;
    bool _isCut = false;
    bool _isSkeletion = false;
    bool _isShaking = false;
};

}  // namespace game
