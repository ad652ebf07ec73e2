/*
 * Park lists the layers and enabled components of an object and its active descendants, then lets
 * Repark apply the parked state. Unpark and Repark only replay those lists, so Park has to come
 * first, and entries whose object is gone are skipped.
 */
#include "platform/physics/Parking.h"

#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"

namespace engine {

void ParkedObject::Park(GameObject& object) {
    object_ = &object;
    layers_.clear();
    switchedOff_.clear();
    std::vector<GameObject*> objects{&object};
    // The list grows while it is walked, hence the index instead of an iterator. An inactive child
    // is left out with everything below it.
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (Transform* child : objects[i]->transform().children())
            if (child->gameObject().activeSelf()) objects.push_back(&child->gameObject());
    for (GameObject* o : objects) {
        layers_.emplace_back(o, o->layer());
        for (Component* c : o->GetComponents<Component>())
            if (c->enabled() && !StaysOnWhenParked(*c)) switchedOff_.emplace_back(c);
    }
    Repark();
}

void ParkedObject::Unpark() {
    for (auto& [object, layer] : layers_)
        if (GameObject* o = object.get()) o->SetLayer(layer);
    for (auto& c : switchedOff_)
        if (Component* component = c.get()) component->SetEnabled(true);
}

void ParkedObject::Repark() {
    for (auto& entry : layers_)
        if (GameObject* o = entry.first.get()) o->SetLayer(Layers::Parked);
    for (auto& c : switchedOff_)
        if (Component* component = c.get()) component->SetEnabled(false);
}

}  // namespace engine
