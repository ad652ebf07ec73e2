#include "characters/BonesPositioner.h"

#include <functional>

#include "platform/engine/GameObject.h"

namespace game {

void BonesPositioner::InitilizeBones(engine::Transform& followParent) {
    std::vector<engine::Transform*> candidates;
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        candidates.push_back(&t);
        for (engine::Transform* c : t.children()) walk(*c);
    };
    walk(followParent);
    InitilizeBones(candidates);
}

void BonesPositioner::InitilizeBones(const std::vector<engine::Transform*>& followBones) {
    _followBones.assign(Bones.size(), nullptr);
    for (std::size_t i = 0; i < Bones.size(); ++i) {
        engine::Transform* source = Bones[i].get();
        if (!source) continue;
        const std::string& name = source->gameObject().name();
        for (engine::Transform* candidate : followBones) {
            if (candidate && candidate->gameObject().name() == name) {
                _followBones[i] = candidate;
                break;
            }
        }
    }
}

void BonesPositioner::CopyPose() {
    const std::size_t n = std::min(Bones.size(), _followBones.size());
    _copied.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        engine::Transform* source = Bones[i].get();
        engine::Transform* follow = _followBones[i].get();
        // A bone without a match in the model is left alone rather than written through a null.
        if (!source || !follow) continue;
        Copied& last = _copied[i];
        // A follower about to be written is not brought up to date just to read its stamp.
        if (!source->ChangedSince(last.source) && !follow->ChangedSince(last.follow)) continue;
        follow->SetPositionAndRotation(source->position(), source->rotation());
        last = {source->version(), follow->version()};
    }
}

}  // namespace game
