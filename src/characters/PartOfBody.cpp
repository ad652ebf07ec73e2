#include "characters/PartOfBody.h"

#include "audio_fx/ParticleManager.h"
#include "characters/ArmourPiece.h"
#include "characters/ArmourPool.h"
#include "characters/Enemy.h"
#include "characters/Human.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/Fist.h"
#include "level_objects/Ground.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

using engine::Vector3;

namespace {
// A joint chain longer than this is a loop in the assets, not a body.
constexpr int kMaxChain = 64;
// Contacts reported with the surfaces further apart than this are not yet an impact.
constexpr float kSpeculativeGap = 0.005f;
}  // namespace

void PartOfBody::Fields(engine::FieldVisitor& f) {
    f("ForceBreak", ForceBreak);
    f("ChildPart", ChildPart);
    f("SkinnedRenderer", SkinnedRenderer);
    f("SkeletionskinnedRenderer", SkeletionskinnedRenderer);
    f("IsDestroyed", IsDestroyed);
    f("_staticRenderer", _staticRenderer);
    f("_parentPart", _parentPart);
    f("_manager", _manager);
    f("_human", _human);
    f("_rigidbody", _rigidbody);
    f("_transform", _transform);
    f("_infoJoint.Joint", _infoJoint.Joint);
    f("_infoJoint.Parent", _infoJoint.Parent);
    f("_infoJoint.LocalPosition", _infoJoint.LocalPosition);
    f("_infoJoint.LocalRotation", _infoJoint.LocalRotation);
    f("_infoJoint.ConnectedBody", _infoJoint.ConnectedBody);
    f("_infoJoint.ConnectedAnchor", _infoJoint.ConnectedAnchor);
    f("_connectedCount", _connectedCount);
    f("_isCut", _isCut);
    f("_isSkeletion", _isSkeletion);
    f("_isShaking", _isShaking);
}

// ---------------------------------------------------------------- initialization

void PartOfBody::Initialize(PartsManager& manager) {
    // 1. Owners and own pieces.
    _manager = &manager;
    _transform = &transform();
    _rigidbody = GetComponent<engine::Rigidbody>();
    _human = GetComponentInParent<Human>();

    // 2. The attachment as it is now.
    _infoJoint = {};
    _infoJoint.Parent = transform().parent();
    _infoJoint.LocalPosition = transform().localPosition();
    _infoJoint.LocalRotation = transform().localRotation();
    engine::CharacterJoint* joint = GetComponent<engine::CharacterJoint>();
    _infoJoint.Joint = joint;
    if (joint) {
        _infoJoint.ConnectedBody = joint->connectedBody();
        _infoJoint.ConnectedAnchor = joint->connectedAnchor();
    }

    // 3. Depth in the joint chain, counted afresh.
    _connectedCount = 0;
    engine::Rigidbody* body = joint ? joint->connectedBody() : nullptr;
    while (body && _connectedCount < kMaxChain) {
        ++_connectedCount;
        auto* next = body->GetComponent<engine::CharacterJoint>();
        body = next ? next->connectedBody() : nullptr;
    }

    // The plain mesh takes the current renderer's materials when the part is cut: room made now.
    if (engine::GameObject* plain = _staticRenderer.get())
        if (auto* renderer = plain->GetComponent<engine::MeshRenderer>()) renderer->sharedMaterials.reserve(8);

    // 4. Link the chain.
    _parentPart = nullptr;
    if (engine::Rigidbody* parentBody = _infoJoint.ConnectedBody.get()) {
        if (auto* parent = parentBody->GetComponent<PartOfBody>()) {
            _parentPart = parent;
            parent->ChildPart = this;
        }
    }
}

PartsManager* PartOfBody::Manager() const { return _manager.get(); }
Human* PartOfBody::Owner() const { return _human.get(); }

void PartOfBody::ResetPart() {
    IsDestroyed = false;
    // A part cut away stays cut: its joint is gone, so it no longer flies with the body.
    _isCut = !IsAttached();
    _isSkeletion = false;
    if (auto* skeleton = SkeletionskinnedRenderer.get()) skeleton->SetEnabled(false);
}

void PartOfBody::ResetForReuse() {
    StopAllRoutines();
    ResetPart();
    _lastVelocity = Vector3(0);
    _lastSpeed = 0;
    _isShaking = false;
}

// ---------------------------------------------------------------- properties

bool PartOfBody::IsKinematic() const {
    engine::Rigidbody* body = _rigidbody.get();
    return body && body->isKinematic();
}

void PartOfBody::SetIsKinematic(bool on) {
    if (engine::Rigidbody* body = _rigidbody.get()) body->SetIsKinematic(on);
}

Vector3 PartOfBody::RigigbodyVelocity() const {
    engine::Rigidbody* body = _rigidbody.get();
    return body ? body->velocity() : Vector3(0);
}

void PartOfBody::SetRigigbodyVelocity(const Vector3& v) {
    if (engine::Rigidbody* body = _rigidbody.get()) body->SetVelocity(v);
}

void PartOfBody::SetJointForceBreak(float force) {
    if (engine::CharacterJoint* joint = _infoJoint.Joint.get()) joint->SetBreakForce(force);
}

void PartOfBody::SetMaxVelocityY(float v) {
    engine::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    Vector3 velocity = body->velocity();
    if (v > velocity.y) {
        velocity.y = v;
        body->SetVelocity(velocity);
    }
}

engine::SkinnedMeshRenderer* PartOfBody::CurrentRenderer() const {
    return _isSkeletion ? SkeletionskinnedRenderer.get() : SkinnedRenderer.get();
}

bool PartOfBody::IsAttached() const {
    const PartsManager* manager = _manager.get();
    const PartOfBody* root = manager ? manager->Pelvis() : nullptr;
    if (!root) return true;
    const PartOfBody* part = this;
    for (int i = 0; part && i <= kMaxChain; ++i) {
        if (part == root) return true;
        // A cut sets the break force to 0: the joint goes at the next step.
        const engine::CharacterJoint* joint = part->_infoJoint.Joint.get();
        if (!joint || joint->broken() || joint->breakForce() <= 0) return false;
        part = part->_parentPart.get();
    }
    return false;
}

void PartOfBody::SetIsCut(bool cut) {
    _isCut = cut;
    // Every part that hangs from this one goes with it (the torso takes the head and both arms,
    // though ChildPart names only one of them).
    PartsManager* manager = _manager.get();
    if (!manager) {
        PartOfBody* part = ChildPart.get();
        for (int i = 0; part && i < kMaxChain; ++i, part = part->ChildPart.get()) part->_isCut = cut;
        return;
    }
    for (PartOfBody* part : manager->Parts()) {
        PartOfBody* up = part ? part->_parentPart.get() : nullptr;
        for (int i = 0; up && i < kMaxChain; ++i, up = up->_parentPart.get()) {
            if (up != this) continue;
            part->_isCut = cut;
            break;
        }
    }
}

// ---------------------------------------------------------------- physics callbacks

void PartOfBody::FixedUpdate() {
    engine::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    _lastVelocity = body->velocity();
    _lastSpeed = engine::math::Magnitude(_lastVelocity);
}

void PartOfBody::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* other = collision.collider.get();
    if (!other) return;
    Ground* ground = other->GetComponent<Ground>();
    if (!ground) return;
    const Vector3 point = collision.contactCount > 0 ? collision.GetContact(0).point : transform().position();
    // A contact reported while the surfaces are still apart has only begun to slow the part: the
    // speed it loses is known once the next step has brought it to the surface.
    if (collision.contactCount > 0 && collision.GetContact(0).separation > kSpeculativeGap) {
        StartRoutine(ResolveAfterStep(ground, point, _lastSpeed));
        return;
    }
    engine::Rigidbody* body = _rigidbody.get();
    const float speedNow = body ? engine::math::Magnitude(body->velocity()) : 0;
    ApplyCollisionRule(*ground, point, _lastSpeed - speedNow);
}

engine::Routine PartOfBody::ResolveAfterStep(engine::Ref<Ground> ground, Vector3 point, float speedBefore) {
    co_await engine::FixedStep();
    Ground* surface = ground.get();
    engine::Rigidbody* body = _rigidbody.get();
    if (!surface) co_return;
    ApplyCollisionRule(*surface, point, speedBefore - (body ? engine::math::Magnitude(body->velocity()) : 0));
}

void PartOfBody::ApplyCollisionRule(Ground& ground, const Vector3& point, float damage) {
    switch (ground.Type()) {
        case Ground::ObstaclesType::Ground: {
            if (damage > ForceBreak) {
                Skeletion();
                LandHard(point);
                PartsManager* manager = _manager.get();
                if (manager && dynamic_cast<Player*>(_human.get()) && damage > manager->MaxDamage) {
                    manager->MaxDamagePart = this;
                    manager->MaxDamage = damage;
                }
            } else if (damage > ForceBreak / 3) {
                if (ParticleManager* fx = ParticleManager::Instance.get()) fx->Hit(point);
            }
            if (damage > ForceBreak / 5)
                if (Human* human = _human.get()) human->PartOnCollisionEnter(damage);
            break;
        }
        case Ground::ObstaclesType::Saw:
            Cut(point);
            break;
        case Ground::ObstaclesType::Glass:
            ground.Collision(gameObject());
            break;
        case Ground::ObstaclesType::Fist: {
            ground.Collision(gameObject());
            Fist* fist = ground.GetComponentInParent<Fist>();
            Skeletion();
            LandHard(point);
            if (fist) SetMaxVelocityY(fist->Force());
            break;
        }
        default:
            break;
    }
}

void PartOfBody::LandHard(const Vector3& point) {
    Human* human = _human.get();
    if (!human || human->IsFall()) return;
    human->SetIsFall(true);
    if (ParticleManager* fx = ParticleManager::Instance.get()) fx->Fall(point);
}

void PartOfBody::OnTriggerEnter(engine::Collider& other) {
    if (_isCut) return;
    if (Human* human = _human.get()) human->PartOnTriggerEnter(other);
}

// ---------------------------------------------------------------- breaking

void PartOfBody::Skeletion() {
    if (_isCut || _isSkeletion || IsDestroyed) return;
    _isSkeletion = true;
    if (auto* skeleton = SkeletionskinnedRenderer.get()) skeleton->SetEnabled(true);
    FlyCurrentPartArmour();  // FlyingArmor(false) without the list
    if (auto* player = dynamic_cast<Player*>(_human.get())) player->SkeletionOnePart(*this);
}

void PartOfBody::Show() {
    if (auto* r = CurrentRenderer()) r->SetEnabled(true);
}

void PartOfBody::Hide() {
    if (auto* r = CurrentRenderer()) r->SetEnabled(false);
}

engine::GameObject* PartOfBody::MakeArmour(bool withPhysics) {
    engine::SkinnedMeshRenderer* skin = SkinnedRenderer.get();
    PartsManager* manager = _manager.get();
    // 1. The skin piece leaves the body.
    if (skin) skin->SetEnabled(false);
    engine::Transform* templ = manager ? manager->ArmorParent() : nullptr;
    if (!skin || !templ) return nullptr;

    // 2. An armour at the origin: a flying one from the level's pool, else a fresh copy.
    ArmourPool* pool = withPhysics ? ArmourPool::Instance.get() : nullptr;
    engine::GameObject* taken = pool ? pool->Take(templ->gameObject()) : nullptr;
    engine::GameObject& armour = taken ? *taken : engine::Instantiate(templ->gameObject());
    engine::Transform& root = armour.transform();
    root.SetPosition(Vector3(0));
    root.SetEulerAngles(Vector3(0));
    root.SetLocalScale(Vector3(1));
    if (!withPhysics)
        if (auto* body = armour.GetComponent<engine::Rigidbody>()) {
            body->SetEnabled(false);  // out of the world now; the component goes at the end of the frame
            engine::Destroy(*body);
        }

    // 3. It wears the piece's mesh, centred on its pivot.
    if (auto* renderer = armour.GetComponentInChildren<engine::MeshRenderer>(true)) {
        engine::GameObject& meshObject = renderer->gameObject();
        auto* filter = meshObject.GetComponent<engine::MeshFilter>();
        if (!filter) filter = &meshObject.AddComponent<engine::MeshFilter>();
        filter->mesh = skin->sharedMesh();
        renderer->sharedMaterials = skin->sharedMaterials;
        if (withPhysics && filter->mesh) {
            auto* box = meshObject.GetComponent<engine::BoxCollider>();
            if (!box) box = &meshObject.AddComponent<engine::BoxCollider>();
            box->SetCenter(filter->mesh->bounds().center);
            box->SetSize(filter->mesh->bounds().size());
        }
        meshObject.transform().SetLocalPosition(-renderer->bounds().center);
    }

    // 4. Where the part is, turned like it, at the piece's own size.
    engine::SkinnedMeshRenderer* skeleton = SkeletionskinnedRenderer.get();
    root.SetPosition(skeleton ? skeleton->bounds().center : transform().position());
    root.SetRotation(transform().rotation());
    engine::Transform* bone = skin->drawBone();
    root.SetLocalScale(bone ? bone->lossyScale() : Vector3(1));
    return &armour;
}

engine::GameObject* PartOfBody::FlyCurrentPartArmour() {
    engine::GameObject* armour = MakeArmour(true);
    if (!armour) return nullptr;
    // 5. Shrink to nothing over half a second, then leave play (back to the pool, or destroyed).
    auto* flight = armour->GetComponent<ArmourPiece>();
    if (!flight) flight = &armour->AddComponent<ArmourPiece>();
    flight->Fly(armour->transform().localScale() * 0.005f, 0.5f);
    return armour;
}

engine::GameObject* PartOfBody::FlyArmourWithoutPhysics() { return MakeArmour(false); }

static_assert(ThrownArmour::kCapacity >= static_cast<std::size_t>(kMaxChain), "a chain's pieces fit");

ThrownArmour PartOfBody::FlyingArmor(bool withChildrenParts) {
    ThrownArmour pieces;
    PartOfBody* part = this;
    for (int i = 0; part && i < kMaxChain; ++i) {
        if (engine::GameObject* piece = part->FlyCurrentPartArmour()) pieces.push_back(piece);
        if (!withChildrenParts) break;
        part = part->ChildPart.get();
    }
    return pieces;
}

// ---------------------------------------------------------------- cutting

void PartOfBody::Cut(const Vector3& point) {
    // 1. The root part has no joint and cannot be cut.
    engine::CharacterJoint* joint = _infoJoint.Joint.get();
    if (!joint) return;
    // 2. The joint gives way at the next step; the part flies on without gravity.
    joint->SetBreakForce(0);
    if (engine::Rigidbody* body = _rigidbody.get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
    }
    // 3. The part and its child chain are cut.
    SetIsCut(true);
    // 4. The plain mesh replaces the skinned ones.
    SwitchMeshRenderer();
    // 5. Knock it away from the cut.
    AddExplosionForce(point, 5, 5, 10);
}

ThrownArmour PartOfBody::CutCurrentPart() {
    if (_isCut) return {};
    _isCut = true;
    if (auto* enemy = dynamic_cast<Enemy*>(_human.get())) return enemy->CutPartsOfBody(*this);
    return {};
}

void PartOfBody::SwitchMeshRenderer() {
    engine::GameObject* plain = _staticRenderer.get();
    if (!plain) return;
    engine::SkinnedMeshRenderer* current = CurrentRenderer();
    if (auto* skin = SkinnedRenderer.get()) skin->SetEnabled(false);
    if (auto* skeleton = SkeletionskinnedRenderer.get()) skeleton->SetEnabled(false);
    plain->SetActive(true);
    if (!current) return;
    if (auto* filter = plain->GetComponent<engine::MeshFilter>()) filter->mesh = current->sharedMesh();
    if (auto* renderer = plain->GetComponent<engine::MeshRenderer>()) renderer->sharedMaterials = current->sharedMaterials;
}

void PartOfBody::SwitchMeshSkinnedRenderer() {
    engine::GameObject* plain = _staticRenderer.get();
    if (!plain) return;
    plain->SetActive(false);
    if (_isSkeletion) {
        if (auto* skeleton = SkeletionskinnedRenderer.get()) skeleton->SetEnabled(true);
    } else if (auto* skin = SkinnedRenderer.get()) {
        skin->SetEnabled(true);
    }
}

// ---------------------------------------------------------------- cannon grouping

void PartOfBody::Ungroup() {
    if (_isCut) return;
    if (engine::CharacterJoint* joint = _infoJoint.Joint.get()) joint->SetConnectedBody(nullptr);
    transform().SetParent(nullptr);
    if (engine::Rigidbody* body = _rigidbody.get()) body->SetIsKinematic(true);
    SwitchMeshRenderer();
}

void PartOfBody::Group() {
    if (_isCut) return;
    // 1. Back under the recorded parent, at the recorded pose.
    transform().SetParent(_infoJoint.Parent.get(), false);
    transform().SetLocalPosition(_infoJoint.LocalPosition);
    transform().SetLocalRotation(_infoJoint.LocalRotation);
    // 2. Re-attach the joint exactly as recorded.
    if (engine::CharacterJoint* joint = _infoJoint.Joint.get()) {
        joint->SetAutoConfigureConnectedAnchor(false);
        joint->SetConnectedBody(_infoJoint.ConnectedBody.get());
        joint->SetConnectedAnchor(_infoJoint.ConnectedAnchor);
        joint->SetAutoConfigureConnectedAnchor(true);
    }
    // 3. Skinned look again.
    SwitchMeshSkinnedRenderer();
}

// ---------------------------------------------------------------- forces

void PartOfBody::AddExplosionForce(const Vector3& point, float force, float radius, float upwardsModifier) {
    if (engine::Rigidbody* body = _rigidbody.get())
        body->AddExplosionForce(force, point, radius, upwardsModifier, engine::ForceMode::VelocityChange);
}

void PartOfBody::ChangeVelocity(const Vector3& velocity) { SetRigigbodyVelocity(velocity); }

// ---------------------------------------------------------------- fire and electricity

void PartOfBody::SetFire() { StartRoutine(Firing()); }

void PartOfBody::SetShake() {
    if (!_isShaking) StartRoutine(Shaking());
}

SpawnedEffect PartOfBody::AttachEffect(const engine::ParticleSystem* effectTemplate) {
    engine::SkinnedMeshRenderer* current = CurrentRenderer();
    if (!effectTemplate || !current) return {};
    SpawnedEffect effect = ParticleManager::Spawn(*effectTemplate, &current->transform());
    if (auto* particles = effect.get()->GetComponent<engine::ParticleSystem>()) particles->SetMeshShape(current);
    return effect;
}

engine::Routine PartOfBody::Firing() {
    // 1. Flames over the piece shown now.
    PartsManager* manager = _manager.get();
    const SpawnedEffect effect = AttachEffect(manager ? manager->FireEffect() : nullptr);
    // 2. Follow the mesh once this frame has settled.
    co_await engine::EndOfFrame();
    if (engine::GameObject* e = effect.get())
        if (auto* particles = e->GetComponent<engine::ParticleSystem>()) particles->UpdateMeshShape();
    // 3. Burn for four seconds, then break.
    co_await engine::Wait(4);
    ParticleManager::End(effect);
    Skeletion();
}

engine::Routine PartOfBody::Shaking() {
    // 1. Once per part: shake in place.
    _isShaking = true;
    engine::Tweens::ShakePosition(transform(), 1.5f, 0.5f, 1, 90, false, true);
    // 2. The character jerks up.
    if (Human* human = _human.get()) human->SlowDown();
    // 3. Sparks over the piece shown now.
    PartsManager* manager = _manager.get();
    const SpawnedEffect effect = AttachEffect(manager ? manager->ElectricityEffect() : nullptr);
    co_await engine::EndOfFrame();
    if (engine::GameObject* e = effect.get())
        if (auto* particles = e->GetComponent<engine::ParticleSystem>()) particles->UpdateMeshShape();
    // 4. After the shock, break.
    co_await engine::Wait(1.5f);
    ParticleManager::End(effect);
    Skeletion();
}

}  // namespace game
