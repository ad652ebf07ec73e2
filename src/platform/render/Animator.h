#pragma once
// Plays an AnimatorController on the transforms below its object: integer parameters and triggers
// pick the state, clips set local rotations, state changes cross-fade. Animators advance after
// delayed calls and before LateUpdate, in scaled time unless told otherwise.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/System.h"
#include "platform/engine/Transform.h"
#include "platform/render/AnimatorController.h"

namespace engine {

class Animator : public Behaviour<Animator> {
public:
    Animator() = default;
    // A copy keeps the controller and parameter values (no trigger) but binds its own transforms.
    Animator(const Animator& o);

    float speed = 1;
    bool unscaledTime = false;

    // Setting the controller makes room for every parameter its transitions test, so setting one
    // in play allocates nothing (a name the controller does not know is added on its first set).
    void SetController(std::shared_ptr<const AnimatorController> c);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    void SetInteger(std::string_view name, int value) { Slot(name).value = value; }
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name) { Slot(name).triggered = true; }
    void ResetTrigger(std::string_view name) {
        if (Parameter* p = Find(name)) p->triggered = false;
    }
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
    // An integer and a trigger of one name (the two never meet in a controller).
    struct Parameter {
        std::string name;
        int value = 0;
        bool triggered = false;
    };
    struct Binding {
        std::string path;
        Ref<Transform> target;
        Quaternion fadeFrom{1, 0, 0, 0};  // its pose when the current state was entered
        bool fades = false;               // it had one
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    Parameter& Slot(std::string_view name);
    Binding* Bound(const std::string& path);
    void Enter(int state, float crossFade);
    bool Holds(const AnimatorController::Transition& t) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    std::vector<Binding> bindings_;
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
    std::vector<Animator*> walking_;  // this frame's list, kept so a frame allocates nothing
};

}  // namespace engine
