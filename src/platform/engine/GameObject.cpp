/*
 * Activity in the hierarchy is worked out on demand from the flags up the parent chain. A flag
 * change compares that result before and after, and only a real difference reaches the engine.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), scene_(engine.activeSceneHandle()), transform_(*this) {}

// Defined here, where Component is a complete type, because destroying the unique_ptr list needs
// it.
GameObject::~GameObject() = default;

GameObject& GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Current().CreateObject(name, parent);
}

bool GameObject::isTemplate() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().template_) return true;
    return false;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf_ || o.template_) return false;
    }
    return !destroyed_;
}

void GameObject::SetActive(bool on) {
    if (on == activeSelf_) return;
    // Read before the flag changes, as the old state can't be recovered later; under an inactive
    // parent both readings are false and nothing is sent.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    HierarchyActivityChanged(was);
}

void GameObject::HierarchyActivityChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    if (now)
        engine_->Activated(*this);
    else
        engine_->Deactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Owner and list are set before Attached, so code run from there can already find the
    // component.
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->Attached(ref);
}

}  // namespace engine
