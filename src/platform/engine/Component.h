#pragma once
// A piece of behaviour or data attached to a GameObject, with the engine's callbacks.
// Concrete components derive from Behaviour<Self> (or Behaviour<Self, Base>), which gives them
// cloning for Instantiate and their type name; Fields() lists their settings for cloning, the loader and inspectors.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), hooks_(o.hooks_), enabled_(o.enabled_) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    // A dense number for the object's concrete class, from 0, the same for every object of it.
    int classIndex() const {
        if (classIndex_ < 0) classIndex_ = ClassIndexOf(typeid(*this));
        return classIndex_;
    }
    static int ClassIndexOf(const std::type_info& type);

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object active in the hierarchy: the state in which callbacks run.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed routines (stopped when the object is deactivated or destroyed).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Delayed calls by name.
    void Invoke(const std::string& method, float delay, std::function<void()> call);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }  // focus lost or regained
    virtual void OnApplicationQuit() {}

    // Settings for cloning, loading and inspecting. Every Ref field belongs here.
    virtual void Fields(FieldVisitor& f) { (void)f; }
    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    // The per-frame callbacks a class overrides; the engine calls only those. Worked out from the
    // concrete type when it is added (an override it cannot see, say a private one, counts).
    enum Hook : unsigned char { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4, kAllHooks = 7 };
    template <class T>
    static constexpr unsigned char HooksOf() {
        unsigned char hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            hooks |= kUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
            hooks |= kFixedUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
            hooks |= kLateUpdateHook;
        return hooks;
    }

private:
    friend class Engine;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    unsigned char hooks_ = kAllHooks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    mutable int classIndex_ = -1;
};

// The component as a T, or null: what dynamic_cast<T*> gives. Lookups by type (GetComponent,
// FindObjectsOfType) ask this of many components in every frame, and dynamic_cast compares type
// names on the way, so the answer is kept per concrete class and T; only a match is cast.
template <class T>
T* ComponentCast(Component* c) {
    // Per class index: 0 not asked yet, 1 a T, 2 not a T. A fixed table, so that the first lookup of
    // a T in play allocates nothing; classes past it are asked each time.
    static std::array<unsigned char, 1024> known{};
    const auto k = static_cast<std::size_t>(c->classIndex());
    if (k >= known.size()) return dynamic_cast<T*>(c);
    if (known[k] == 0) known[k] = dynamic_cast<T*>(c) ? 1 : 2;
    if (known[k] == 2) return nullptr;
    if constexpr (requires(Component* p) { static_cast<T*>(p); })
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);  // T is no plain base class of components (an interface, say)
}

std::string ShortTypeName(const std::type_info& type);

template <class Self, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    // The class name without namespaces, or Self::kTypeName when the class declares one.
    const char* TypeName() const override {
        if constexpr (requires { Self::kTypeName; }) {
            return Self::kTypeName;
        } else {
            static const std::string name = ShortTypeName(typeid(Self));
            return name.c_str();
        }
    }
};

}  // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {
inline Transform& Component::transform() const { return gameObject_->transform(); }
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
