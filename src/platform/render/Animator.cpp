/*
 * Advances enabled animators and writes their poses to transforms. Enabling registers an animator
 * with the shared system, whose Animate calls Advance on it; Advance picks a state from the
 * controller's transitions, moves the clock, then samples the clip. Transforms are looked up by
 * path on first use and cached in bindings, which also keep the rotation each cross-fade starts
 * from.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

// Creates the system when the first animator is enabled. OnDisable asks the engine directly
// instead, so disabling never creates one.
static AnimatorSystem& Animators() {
    Engine& e = Engine::Current();
    if (auto* s = e.GetSystem<AnimatorSystem>()) return *s;
    return e.AddSystem<AnimatorSystem>();
}

void AnimatorSystem::Animate(float delta, float unscaledDelta) {
    walking_.assign(animators_.begin(), animators_.end());  // an animator may be disabled by what it animates
    // Walking the copy keeps the loop valid while animators_ changes. The search compares pointers
    // only, so an animator removed earlier in this pass is skipped without being touched; one
    // added now waits for the next pass.
    for (Animator* a : walking_)
        if (std::find(animators_.begin(), animators_.end(), a) != animators_.end())
            a->Advance(a->unscaledTime ? unscaledDelta : delta);
}

void AnimatorSystem::Add(Animator* a) {
    if (animators_.capacity() == 0) animators_.reserve(64);  // a level's characters, panels and weapons
    // The check keeps a repeated Add from advancing an animator twice per frame.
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

// State and bindings are left at their defaults, so the copy's first Advance enters the default
// state and looks up transforms below its own object.
Animator::Animator(const Animator& o)
    : Behaviour(o), speed(o.speed), unscaledTime(o.unscaledTime), controller_(o.controller_), parameters_(o.parameters_) {
    for (Parameter& p : parameters_) p.triggered = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    // The current state index, time and bindings stay as they were; Rebind is what makes the next
    // Advance enter the default state.
    controller_ = std::move(c);
    if (!controller_) return;
    for (const auto& t : controller_->transitions)
        for (const auto& condition : t.conditions) Slot(condition.parameter);
}

Animator::Parameter* Animator::Find(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const { return const_cast<Animator*>(this)->Find(name); }

Animator::Parameter& Animator::Slot(std::string_view name) {
    if (Parameter* p = Find(name)) return *p;
    // Adding may move the vector's storage, so a reference from an earlier Slot call must not be
    // kept.
    parameters_.push_back({std::string(name), 0, false});
    return parameters_.back();
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->value : 0;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states.size())) return none;
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

void Animator::Rebind() {
    bindings_.clear();
    state_ = -1;
}

Animator::Binding* Animator::Bound(const std::string& path) {
    for (auto& b : bindings_)
        if (b.path == path) return &b;
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    // A path that finds nothing is cached too, so it is not searched for again until Rebind clears
    // the list.
    bindings_.push_back({path, Ref<Transform>(t)});
    return &bindings_.back();
}

void Animator::Play(const std::string& stateName, float crossFade) {
    if (!controller_) return;
    int s = controller_->StateIndex(stateName);
    if (s >= 0) Enter(s, crossFade);
}

void Animator::Enter(int state, float crossFade) {
    // Fade from the pose on screen now, whatever state produced it.
    for (auto& b : bindings_) {
        // Bindings made after this point start with fades false, so their tracks take the clip's
        // rotation at once.
        Transform* t = crossFade > 0 ? b.target.get() : nullptr;
        b.fades = t != nullptr;
        if (t) b.fadeFrom = t->localRotation();
    }
    state_ = state;
    time_ = 0;
    fade_ = 0;
    fadeLength_ = crossFade;
}

// True for an empty condition list. Triggers are only read here; Advance clears them once the
// whole transition is taken, so one that fails on another condition leaves its triggers set.
bool Animator::Holds(const AnimatorController::Transition& t) const {
    for (auto& c : t.conditions) {
        using T = AnimatorController::Test;
        if (c.test == T::Trigger) {
            const Parameter* p = Find(c.parameter);
            if (!p || !p->triggered) return false;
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
    if (!controller_ || controller_->states.empty()) return;
    const AnimatorController& controller = *controller_;
    if (state_ < 0 || state_ >= static_cast<int>(controller.states.size()))
        Enter(std::clamp(controller.defaultState, 0, static_cast<int>(controller.states.size()) - 1), 0);

    // List order is priority: the first transition that passes is taken, and at most one per step.
    for (auto& t : controller.transitions) {
        if (t.from != -1 && t.from != state_) continue;
        // Without this, an any-state transition would re-enter its own target on every step while
        // its conditions held, pinning the clip at its start.
        if (t.to == state_ && t.from == -1) continue;
        if (t.exitTime >= 0) {
            const auto& clip = controller.states[static_cast<std::size_t>(state_)].clip;
            // time_ is not wrapped, so a looping clip stays past its exit point: with length 2 and
            // exitTime 0.75, the way opens at 1.5 and remains open.
            if (clip && clip->length > 0 && time_ / clip->length < t.exitTime) continue;
        }
        if (!Holds(t)) continue;
        for (auto& c : t.conditions)
            if (c.test == AnimatorController::Test::Trigger) ResetTrigger(c.parameter);
        Enter(t.to, t.duration);
        break;
    }

    const auto& st = controller.states[static_cast<std::size_t>(state_)];
    time_ += delta * speed * st.speed;
    // The fade follows the animator's speed but not the state's. With a fade of 0.2, a delta of
    // 0.05 and speed 2, one step gives a weight of 0.5.
    if (fadeLength_ > 0) fade_ = std::min(fadeLength_, fade_ + delta * speed);
    // A state without a clip still counts time but leaves the pose alone.
    if (!st.clip) return;
    float t = st.clip->WrapTime(time_);
    float w = fadeLength_ > 0 ? fade_ / fadeLength_ : 1;
    for (auto& track : st.clip->tracks) {
        Binding* binding = Bound(track.path);
        Transform* target = binding->target.get();
        if (!target) continue;
        Quaternion q = st.clip->SampleRotation(track, t);
        if (w < 1 && binding->fades) q = glm::slerp(binding->fadeFrom, q, w);
        target->SetLocalRotation(q);
        Vector3 p;
        // Positions are set outright; only rotations cross-fade.
        if (st.clip->SamplePosition(track, t, p)) target->SetLocalPosition(p);
    }
}

}  // namespace engine
