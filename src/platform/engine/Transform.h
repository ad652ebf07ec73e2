#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for `count` children in all, so attaching up to that many later allocates nothing.
    void ReserveChildren(int count) {
        children_.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
        ReserveCleanChildren();
    }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    Transform* Find(const std::string& childName) const;  // direct children; "a/b" descends
    Transform* root();
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& other) const;  // true for itself too

    // keepWorld keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool keepWorld = true);

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    // A write that changes nothing marks nothing: physics and the world caches see no move.
    void SetLocalPosition(const Vector3& p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const Quaternion& q) {
        Quaternion n = glm::normalize(q);
        if (n == localRotation_) return;
        localRotation_ = n;
        Touch();
    }
    void SetLocalScale(const Vector3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        Touch();
    }
    // Both local values with one stamp and one marking; the same values as the two writes.
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
        const Quaternion n = glm::normalize(q);
        if (p == localPosition_ && n == localRotation_) return;
        localPosition_ = p;
        localRotation_ = n;
        Touch();
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // Moves this transform to world position p and puts `kept`, a transform below it, back where it
    // was in the world. Where the kept transform's world values come out the same to the last bit,
    // nothing below it is marked or stamped: a root that drags its ragdoll along costs nothing for
    // the ragdoll.
    void SetPositionKeeping(const Vector3& p, Transform& kept);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 up() const { return rotation() * math::kUp; }
    Vector3 right() const { return rotation() * math::kRight; }

    void Translate(const Vector3& delta) { SetPosition(position() + delta); }  // world space
    void Rotate(const Vector3& eulerDegrees);  // local space, like a local Euler rotation
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = math::kUp);

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    // How worldToLocalMatrix() inverts a world matrix: cheaply where it is translation * rotation *
    // scale (skewFree), in general otherwise. SkewFreeBelow says whether a child's is, from its
    // parent's and its own turn.
    static Matrix4 InverseWorld(const Matrix4& world, bool skewFree);
    static bool SkewFreeBelow(bool parentSkewFree, const Vector3& parentScale, const Quaternion& localRotation);
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    // Changes with every change of this transform's world values (a change of it or an ancestor;
    // not when a move keeps it in place); lets physics notice moves by game code.
    std::uint64_t version() const;
    // version() != stamp, without bringing the world values up to date.
    bool ChangedSince(std::uint64_t stamp) const { return dirty_ || worldVersion_ != stamp; }

private:
    friend class GameObject;
    friend class Engine;
    // A change stamps this transform and marks it and everything below it dirty; a read brings the
    // dirty part of the chain above it up to date, and nothing else.
    void Touch();
    void MarkDirty();
    void MarkDirtyAround(const Transform& kept);
    void List() const;
    void Unlist();
    Transform* CleanChild(std::uint32_t i) const { return i < kCleanInline ? cleanFirst_[i] : cleanMore_[i - kCleanInline]; }
    void ForgetCleanChildren() const {
        if (cleanCount_ > kCleanInline) cleanMore_.clear();  // only then: it lies on a line of its own
        cleanCount_ = 0;
    }
    void ReserveCleanChildren() {
        if (children_.capacity() > kCleanInline) cleanMore_.reserve(children_.capacity() - kCleanInline);
    }
    void Attach(Transform* parent);
    struct World;
    World Compose() const;
    void Clean() const;
    void Detach();

    // World values cached from the parent chain; valid while !dirty_. A dirty transform's
    // descendants are all dirty too, so marking stops at the first one already marked, and visits
    // only the children listed clean: children that are never read (mesh pieces beside a bone
    // chain) cost a marking nothing. What a marking reads of a transform (its flags and first
    // clean children) comes first, then what a read of its stamp or pose touches, on as few cache
    // lines as can be; the hierarchy's lists, read by walks that are not every frame, come last.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool listed_ = false;  // in the parent's list of clean children
    mutable bool skewFree_ = true;  // world_ is translation * rotation * scale
    // Every clean child, and children marked on their own since (listed_ tells): the first few
    // here, the rest in cleanMore_, which has the room of children_, so listing allocates nothing.
    static constexpr std::uint32_t kCleanInline = 4;
    mutable std::uint32_t cleanCount_ = 0;
    mutable Transform* cleanFirst_[kCleanInline] = {};
    std::uint64_t localVersion_ = 0;
    mutable std::uint64_t worldVersion_ = 0;
    mutable Vector3 worldPosition_{0};
    mutable Quaternion worldRotation_ = math::Identity();
    Vector3 localPosition_{0};
    Quaternion localRotation_ = math::Identity();
    Vector3 localScale_{1};
    mutable Vector3 worldScale_{1};
    mutable Matrix4 world_{1};
    mutable Matrix4 worldInverse_{1};
    std::vector<Transform*> children_;
    mutable std::vector<Transform*> cleanMore_;
};

}  // namespace engine
