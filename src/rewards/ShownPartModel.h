#pragma once
// The skin part model a reward screen shows, pinned to a point of the UI. One copy is made with the
// level (Prepare) and dressed anew as each part's model when shown: a part model is a root with its
// spinner and one mesh below, so showing a part makes nothing. A model of another make is shown as
// a new copy, as before.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace game {

class WorldObjectToScreen;

class ShownPartModel {
public:
    // Makes the kept copy now, hidden, from a part model of the catalogue (the first one when
    // `like` is null).
    void Prepare(const engine::GameObject* like = nullptr);
    // The model of `prefab` standing at `at`, unturned, at the prefab's scale and shown, with its
    // pin (not yet placed): the kept copy dressed as `prefab`, else a new copy.
    engine::GameObject& Show(const engine::GameObject& prefab, const engine::Vector3& at);
    // The model shown goes: the kept copy is hidden, a new one destroyed.
    void Hide();
    engine::GameObject* Shown() const { return _shown.get(); }
    static WorldObjectToScreen& Pin(engine::GameObject& model);

    // For the owner's Fields (cloning remaps them).
    engine::Ref<engine::GameObject>& KeptRef() { return _kept; }
    engine::Ref<engine::GameObject>& ShownRef() { return _shown; }

private:
    engine::Ref<engine::GameObject> _kept, _shown;
};

}  // namespace game
