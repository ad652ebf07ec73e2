#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Puts this transform, just cleaned, on its parent's list of clean children.
void Transform::List() const {
    if (listed_ || !parent_) return;
    Transform& p = *parent_;
    if (p.cleanCount_ < kCleanInline)
        p.cleanFirst_[p.cleanCount_] = const_cast<Transform*>(this);
    else
        p.cleanMore_.push_back(const_cast<Transform*>(this));
    ++p.cleanCount_;
    listed_ = true;
}

void Transform::Unlist() {
    if (!listed_) return;
    listed_ = false;
    Transform& p = *parent_;
    for (std::uint32_t i = 0; i < p.cleanCount_; ++i) {
        if (p.CleanChild(i) != this) continue;
        // The last one takes its place: the order of the list means nothing.
        Transform* last = p.CleanChild(p.cleanCount_ - 1);
        if (i < kCleanInline) p.cleanFirst_[i] = last;
        else p.cleanMore_[i - kCleanInline] = last;
        if (--p.cleanCount_ >= kCleanInline) p.cleanMore_.pop_back();
        return;
    }
}

void Transform::Detach() {
    if (!parent_) return;
    Unlist();
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
}

void Transform::Attach(Transform* parent) {
    parent_ = parent;
    if (!parent) return;
    parent->children_.push_back(this);
    parent->ReserveCleanChildren();
    if (!dirty_) List();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // no cycles
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    Detach();
    Attach(parent);
    if (keepWorld) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        localScale_ = Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
    }
    Touch();
    owner_->HierarchyActivityChanged(wasActive);
}

// Stamps come from one counter, so the newest stamp on the chain changes whenever anything on it does.
static std::uint64_t g_transformStamp = 0;

namespace {

// translate(p) * mat4_cast(q) * scale(s), built in place: the products of those three hold only
// exact multiplies by 1 and 0, so this has the same bits.
Matrix4 LocalMatrix(const Vector3& p, const Quaternion& q, const Vector3& s) {
    const glm::mat3 r = glm::mat3_cast(q);
    Matrix4 m;
    m[0] = Vector4(r[0] * s.x, 0);
    m[1] = Vector4(r[1] * s.y, 0);
    m[2] = Vector4(r[2] * s.z, 0);
    m[3] = Vector4(p, 1);
    return m;
}

// a * b for matrices whose last rows are (0, 0, 0, 1), summed in the order of the full product (the
// terms left out are exact zeros), so the bits are the same. Every level of every read hierarchy
// takes one, so the columns are summed four lanes at a time, in the same order.
Matrix4 AffineProduct(const Matrix4& a, const Matrix4& b) {
    Matrix4 m;
#if defined(__SSE__)
    const __m128 a0 = _mm_loadu_ps(&a[0][0]), a1 = _mm_loadu_ps(&a[1][0]), a2 = _mm_loadu_ps(&a[2][0]);
    auto column = [&](int j) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b[j][0])), _mm_mul_ps(a1, _mm_set1_ps(b[j][1]))),
                          _mm_mul_ps(a2, _mm_set1_ps(b[j][2])));
    };
    for (int j = 0; j < 3; ++j) _mm_storeu_ps(&m[j][0], column(j));
    _mm_storeu_ps(&m[3][0], _mm_add_ps(column(3), _mm_loadu_ps(&a[3][0])));
#else
    for (int j = 0; j < 3; ++j) m[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
#endif
    return m;
}

}  // namespace

struct Transform::World {
    Matrix4 matrix;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    std::uint64_t version;
    bool skewFree;

    bool SameAs(const Transform& t) const {
        return matrix == t.world_ && position == t.worldPosition_ && rotation == t.worldRotation_ &&
               scale == t.worldScale_ && skewFree == t.skewFree_;
    }
};

// A parent's translation * rotation * scale times a child's stays of that form when the parent's
// scale is the same along every axis (up to sign) or the child is not turned; otherwise the child's
// world matrix is skewed.
bool Transform::SkewFreeBelow(bool parentSkewFree, const Vector3& parentScale, const Quaternion& localRotation) {
    if (!parentSkewFree) return false;
    const float x = std::abs(parentScale.x);
    return (x == std::abs(parentScale.y) && x == std::abs(parentScale.z)) || localRotation == math::Identity();
}

Matrix4 Transform::InverseWorld(const Matrix4& world, bool skewFree) {
    return skewFree ? math::InverseOrthogonal(world) : glm::inverse(world);
}

// The world values from the local ones and the parent's cached ones (the parent must be clean): each
// level costs the same whatever its depth.
Transform::World Transform::Compose() const {
    const Matrix4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
    if (!parent_) return {local, localPosition_, localRotation_, localScale_, localVersion_, true};
    const Matrix4 m = AffineProduct(parent_->world_, local);
    return {m, Vector3(m[3]), parent_->worldRotation_ * localRotation_, parent_->worldScale_ * localScale_,
            std::max(parent_->worldVersion_, localVersion_),
            SkewFreeBelow(parent_->skewFree_, parent_->worldScale_, localRotation_)};
}

void Transform::Clean() const {
    if (!dirty_) return;
    if (parent_) parent_->Clean();
    const World w = Compose();
    world_ = w.matrix;
    worldPosition_ = w.position;
    worldRotation_ = w.rotation;
    worldScale_ = w.scale;
    worldVersion_ = w.version;
    skewFree_ = w.skewFree;
    dirty_ = false;
    inverseDirty_ = true;
    List();
}

Matrix4 Transform::localToWorldMatrix() const {
    Clean();
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    Clean();
    if (inverseDirty_) {
        worldInverse_ = InverseWorld(world_, skewFree_);
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    Clean();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    Clean();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    Clean();
    return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Both local values come from the parent alone, so they are the same as two writes give; one
    // stamp and one marking serve for both.
    const Vector3 local = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1)) : p;
    const Quaternion turn = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    if (local == localPosition_ && turn == localRotation_) return;
    localPosition_ = local;
    localRotation_ = turn;
    Touch();
}

void Transform::SetPositionKeeping(const Vector3& p, Transform& kept) {
    const Vector3 keptAt = kept.position();  // cleans the chain from here down to it
    const Vector3 local = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1)) : p;
    if (&kept == this || !kept.IsChildOf(*this) || local == localPosition_) {
        SetLocalPosition(local);
        kept.SetPosition(keptAt);
        return;
    }
    localPosition_ = local;
    localVersion_ = ++g_transformStamp;
    // The chain down to the kept transform and every other branch are marked; below the kept one
    // stays clean until its recomputed values show otherwise.
    MarkDirtyAround(kept);
    const Vector3 keptLocal = Vector3(kept.parent_->worldToLocalMatrix() * Vector4(keptAt, 1));
    if (keptLocal != kept.localPosition_) {
        kept.localPosition_ = keptLocal;
        kept.localVersion_ = ++g_transformStamp;
    }
    if (kept.Compose().SameAs(kept)) return;  // the same world values: its stamp and subtree stay
    kept.MarkDirty();                         // rounding moved it: it and everything below it
}

void Transform::Rotate(const Vector3& e) { SetLocalRotation(localRotation_ * math::Euler(e)); }

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    if (math::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Touch() {
    localVersion_ = ++g_transformStamp;
    MarkDirty();
}

void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    // Breadth first, through a ring of transforms already asked for from memory but not read yet:
    // a deep tree scattered over the heap waits about once a level rather than once a transform.
    constexpr std::size_t kRing = 64;
    const Transform* ring[kRing];
    std::size_t head = 0, tail = 0;
    auto queueChildren = [&](const Transform& t) {
        for (std::uint32_t i = 0; i < t.cleanCount_; ++i) {
            Transform* c = t.CleanChild(i);
            if (tail - head == kRing) {  // a wide level: the rest are marked at once
                c->listed_ = false;
                c->MarkDirty();
                continue;
            }
            __builtin_prefetch(&c->dirty_);
            __builtin_prefetch(&c->cleanFirst_[kCleanInline - 1]);
            ring[tail++ % kRing] = c;
        }
        t.ForgetCleanChildren();
    };
    queueChildren(*this);
    while (head != tail) {
        const Transform& c = *ring[head++ % kRing];
        c.listed_ = false;
        // Its parent may keep it listed: a listed child that is dirty again only costs a look.
        if (c.dirty_) continue;
        c.dirty_ = true;
        queueChildren(c);
    }
}

void Transform::MarkDirtyAround(const Transform& kept) {
    if (this == &kept) return;
    dirty_ = true;  // on the way down to `kept` everything is clean (it was just read)
    bool keptListed = false;
    // Marking a child may not touch this list (only its own), so it is walked in place.
    for (std::uint32_t i = 0; i < cleanCount_; ++i) {
        Transform* c = CleanChild(i);
        if (c == &kept) {
            keptListed = true;  // stays clean, so stays listed
            continue;
        }
        c->listed_ = false;
        if (kept.IsChildOf(*c)) c->MarkDirtyAround(kept);
        else c->MarkDirty();
    }
    ForgetCleanChildren();
    if (keptListed) cleanFirst_[cleanCount_++] = const_cast<Transform*>(&kept);
}

std::uint64_t Transform::version() const {
    Clean();
    return worldVersion_;
}

}  // namespace engine
