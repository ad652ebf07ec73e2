/*
 * Keeps an object's state, owns its components and offers typed searches over them. AddComponent
 * builds a component and passes it to Attach, which stores it and reports it to the engine; the
 * searches then test the stored components with ComponentCast in the order they were added. Wider
 * searches go down through the Transform's children or up through its parents. SetActive changes
 * only this object's own flag, and the effect on descendants follows from the parent chain.
 */
#pragma once
// A scene object: name, tag, layer, active flag, one Transform and a list of components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Component;
class Engine;
template <class T> T* ComponentCast(Component* c);

class GameObject : public Object {
public:
    // Creates an object in the active scene (use GameObject::Create).
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    static GameObject& Create(const std::string& name, Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) {
        if (l == layer_) return;
        layer_ = l;
        // One counter serves all objects, so a reader that remembers the last value learns that
        // some layer changed, but not whose. Setting the layer an object already has leaves it
        // alone.
        ++layerChanges_;
    }
    // Counts layer changes of every object: physics looks for them only when it moved.
    static std::uint64_t layerChanges() { return layerChanges_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // True when this object and each ancestor have their own flag set, none of them is a template,
    // and this object is not destroyed. It climbs to the root on each call, so its cost grows with
    // depth.
    bool activeInHierarchy() const;
    void SetActive(bool on);

    // Adds a component; Awake and OnEnable run at once when the object is active.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        // Has to come before Attach, which takes the component away from c and shows it to the
        // engine at once.
        c->Component::hooks_ = T::template HooksOf<T>();  // dependent: Component is complete by then
        // Taken before the move; the component stays at the same heap address, so the reference
        // remains valid after ownership passes on.
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Starts with the object itself, then climbs, and pays no heed to active flags.
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const { return *engine_; }
    int sceneHandle() const { return scene_; }
    bool isTemplate() const;  // a template root or below one: never updated, never found

private:
    friend class Engine;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    void HierarchyActivityChanged(bool wasActive);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool template_ = false;
    bool destroyed_ = false;
    int scene_ = 0;
    // Members are built in declaration order, so engine, name and scene are set before the
    // Transform receives the object. In destruction the order reverses: the components go first,
    // while the Transform still exists.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search for its whole branch, since nothing below it can be
    // active either.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // Depth first: a match deep under the first child wins over one directly on the second child.
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    // Own components come before those of the children, so the first element is what
    // GetComponentInChildren would return.
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
        for (T* t : c->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
