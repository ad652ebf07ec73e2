#pragma once
// A component's link to its simulation record. Cloning a component copies its settings, never the
// link: the clone gets a record of its own when it is enabled.

namespace engine::physics_detail {

struct BodyRec;
struct ColliderRec;
struct JointRec;

template <class T>
class RuntimeLink {
public:
    RuntimeLink() = default;
    RuntimeLink(const RuntimeLink&) {}
    RuntimeLink& operator=(const RuntimeLink&) { return *this; }

    T* get() const { return p_; }
    void set(T* p) { p_ = p; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace engine::physics_detail
