/*
 * Swaps the bones of this object's skinned mesh for the bones of the same name in the target
 * character, so the piece moves with that character. Both Activate forms and Start end in Rebind,
 * which collects the target's bones by name and then replaces the mesh's list and root bone.
 */
#include "characters/JerseyBoneBreaker.h"

#include <map>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

void JerseyBoneBreaker::Activate(engine::GameObject* newTarget) {
    target = newTarget;
    Rebind(false);
}

void JerseyBoneBreaker::Activate() {
    if (auto* renderer = GetComponent<engine::SkinnedMeshRenderer>()) engine::Log::Debug(renderer->name());
    Rebind(true);
}

void JerseyBoneBreaker::Rebind(bool report) {
    auto* renderer = GetComponent<engine::SkinnedMeshRenderer>();
    if (!renderer) return;
    // Bone name -> bone of the target; the first bone of a name wins.
    std::map<std::string, engine::Transform*> byName;
    if (engine::GameObject* t = target.get()) {
        for (auto* skinned : t->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            for (auto& bone : skinned->bones)
                if (engine::Transform* b = bone.get()) byName.emplace(b->gameObject().name(), b);
    }
    // Sized like the old list because skin weights refer to bones by index. Bones A, B, C against
    // a target with only A and C give A, null, C; without a target each entry is null.
    std::vector<engine::Ref<engine::Transform>> bones(renderer->bones.size());
    for (std::size_t i = 0; i < renderer->bones.size(); ++i) {
        engine::Transform* old = renderer->bones[i].get();
        if (!old) continue;
        const std::string& name = old->gameObject().name();
        auto it = byName.find(name);
        if (it != byName.end())
            bones[i] = it->second;
        else if (report)
            engine::Log::Warn("Unable to map bone \"", name, "\" to target skeleton.");
    }
    renderer->bones = std::move(bones);
    // The piece is drawn at its root bone: follow the new skeleton there too.
    if (engine::Transform* root = renderer->rootBone.get()) {
        // A root bone with no match stays as it was.
        auto it = byName.find(root->gameObject().name());
        if (it != byName.end()) renderer->rootBone = it->second;
    }
}

}  // namespace game
