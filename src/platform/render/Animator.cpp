#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

static AnimatorSystem& Animators() {
    Engine& e = Engine::Current();
    if (auto* s = e.GetSystem<AnimatorSystem>()) return *s;
    return e.AddSystem<AnimatorSystem>();
}

void AnimatorSystem::Animate(float delta, float unscaledDelta) {
    auto list = animators_;  // an animator may be disabled by what it animates
    for (Animator* a : list)
        if (std::find(animators_.begin(), animators_.end(), a) != animators_.end())
            a->Advance(a->unscaledTime ? unscaledDelta : delta);
}

void AnimatorSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) { animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end()); }

void Animator::OnEnable() { Animators().Add(this); }
void Animator::OnDisable() {
    if (auto* s = Engine::Current().GetSystem<AnimatorSystem>()) s->Remove(this);
}

void Animator::Fields(FieldVisitor& f) {
    f("speed", speed);
    f("unscaledTime", unscaledTime);
}

int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return none;
    return controller->states[static_cast<std::size_t>(state_)].name;
}

void Animator::Rebind() {
    bindings_.clear();
    fadeFrom_.clear();
    state_ = -1;
}

Transform* Animator::Bound(const std::string& path) {
    for (auto& b : bindings_)
        if (b.path == path) return b.target.get();
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    bindings_.push_back({path, Ref<Transform>(t)});
    return t;
}

void Animator::Play(const std::string& stateName, float crossFade) {
    if (!controller) return;
    int s = controller->StateIndex(stateName);
    if (s >= 0) Enter(s, crossFade);
}

void Animator::Enter(int state, float crossFade) {
    // Fade from the pose on screen now, whatever state produced it.
    fadeFrom_.clear();
    if (crossFade > 0) {
        for (auto& b : bindings_)
            if (Transform* t = b.target.get()) fadeFrom_[b.path] = t->localRotation();
    }
    state_ = state;
    time_ = 0;
    fade_ = 0;
    fadeLength_ = crossFade;
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    for (auto& c : t.conditions) {
        using T = AnimatorController::Test;
        if (c.test == T::Trigger) {
            if (!triggers_.count(c.parameter)) return false;
            continue;
        }
        int v = GetInteger(c.parameter);
        bool ok = c.test == T::Equals ? v == c.value
                : c.test == T::NotEqual ? v != c.value
                : c.test == T::Greater ? v > c.value
                                        : v < c.value;
        if (!ok) return false;
    }
    return true;
}

void Animator::Advance(float delta) {
    if (!controller || controller->states.empty()) return;
    if (state_ < 0 || state_ >= static_cast<int>(controller->states.size()))
        Enter(std::clamp(controller->defaultState, 0, static_cast<int>(controller->states.size()) - 1), 0);

    for (auto& t : controller->transitions) {
        if (t.from != -1 && t.from != state_) continue;
        if (t.to == state_ && t.from == -1) continue;
        if (t.exitTime >= 0) {
            const auto& clip = controller->states[static_cast<std::size_t>(state_)].clip;
            if (clip && clip->length > 0 && time_ / clip->length < t.exitTime) continue;
        }
        if (!Holds(t)) continue;
        for (auto& c : t.conditions)
            if (c.test == AnimatorController::Test::Trigger) triggers_.erase(c.parameter);
        Enter(t.to, t.duration);
        break;
    }

    const auto& st = controller->states[static_cast<std::size_t>(state_)];
    time_ += delta * speed * st.speed;
    if (fadeLength_ > 0) fade_ = std::min(fadeLength_, fade_ + delta * speed);
    if (!st.clip) return;
    float t = st.clip->WrapTime(time_);
    float w = fadeLength_ > 0 ? fade_ / fadeLength_ : 1;
    for (auto& track : st.clip->tracks) {
        Transform* target = Bound(track.path);
        if (!target) continue;
        Quaternion q = st.clip->SampleRotation(track, t);
        if (w < 1) {
            auto from = fadeFrom_.find(track.path);
            if (from != fadeFrom_.end()) q = glm::slerp(from->second, q, w);
        }
        target->SetLocalRotation(q);
        Vector3 p;
        if (st.clip->SamplePosition(track, t, p)) target->SetLocalPosition(p);
    }
}

}  // namespace engine
