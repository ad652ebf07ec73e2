#pragma once
// Plays an AnimatorController on the transforms below its object: integer parameters and triggers
// pick the state, clips set local rotations, state changes cross-fade. Animators advance after
// delayed calls and before LateUpdate, in scaled time unless told otherwise.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/System.h"
#include "platform/engine/Transform.h"
#include "platform/render/AnimatorController.h"

namespace engine {

class Animator : public Behaviour<Animator> {
public:
    Animator() = default;
    // A copy keeps the controller and parameters but binds its own transforms.
    Animator(const Animator& o)
        : Behaviour(o), controller(o.controller), speed(o.speed), unscaledTime(o.unscaledTime), ints_(o.ints_) {}

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;

    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_.insert(name); }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    // Finds the animated transforms again (after the hierarchy below changed) and restarts the
    // default state; parameters are kept.
    void Rebind();
    void Play(const std::string& stateName, float crossFade = 0);

    int currentState() const { return state_; }
    const std::string& currentStateName() const;
    float stateTime() const { return time_; }

    void Advance(float delta);  // one animation step; the animator system calls it

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

private:
    struct Binding {
        std::string path;
        Ref<Transform> target;
    };
    Transform* Bound(const std::string& path);
    void Enter(int state, float crossFade);
    bool Holds(const AnimatorController::Transition& t) const;

    std::map<std::string, int> ints_;
    std::set<std::string> triggers_;
    std::vector<Binding> bindings_;
    std::map<std::string, Quaternion> fadeFrom_;
    int state_ = -1;
    float time_ = 0, fade_ = 0, fadeLength_ = 0;
};

// Advances every enabled animator once per frame.
class AnimatorSystem : public System {
public:
    void Animate(float delta, float unscaledDelta) override;
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
