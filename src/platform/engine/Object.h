#pragma once
// Base of everything a handle can point at, and the handle itself: a Ref reads null once its
// object has been destroyed, so game code can treat a destroyed instance as absent.
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object() = default;
    // A copy is a new object with a life of its own.
    Object(const Object&) : life_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    bool IsAlive() const { return life_ != nullptr; }
    std::weak_ptr<char> LifeToken() const { return life_; }

protected:
    // Called by the engine when the object is destroyed; every Ref to it now reads null.
    void EndLife() { life_.reset(); }

private:
    friend class Engine;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

// Type-erased part of a handle; the field visitor remaps these when a hierarchy is cloned.
class RefBase {
public:
    Object* object() const { return life_.expired() ? nullptr : ptr_; }
    void Reset(Object* o) {
        ptr_ = o;
        life_ = o ? o->LifeToken() : std::weak_ptr<char>();
    }

protected:
    Object* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U>
    Ref(const Ref<U>& o) { Reset(o.get()); }

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace engine
