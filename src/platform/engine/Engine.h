#pragma once
// The runtime that owns every scene object and runs the frame:
//   input, fixed steps (FixedUpdate, physics step, collision and trigger callbacks, routines waiting
//   for the fixed step), Update, routines, delayed calls, animators and tweens, LateUpdate, render,
//   routines waiting for the end of the frame, destruction queue, scene switch.
// One engine exists at a time; the static facades (Time, SceneManager, Find, ...) reach it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/System.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // Runs one frame that lasted `realDelta` seconds of real time (a headless run passes 1/60).
    void Frame(float realDelta);
    void RunFrames(int count, float realDelta = 1.0f / 60.0f);
    // Runs frames until `done` holds or `maxSeconds` of game time have passed; true if it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, float realDelta = 1.0f / 60.0f);

    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Objects.
    GameObject& CreateObject(const std::string& name, Transform* parent);
    GameObject& CreateTemplate(const std::string& name);
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* t = ComponentCast<T>(c); t && Eligible(c, includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = ComponentCast<T>(c); t && Eligible(c, includeInactive)) out.push_back(t);
        return out;
    }
    std::size_t objectCount() const { return objects_.size(); }

    // Application events, sent to every live component.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Time.
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }  // between a fixed step's FixedUpdate and its callbacks
    std::int64_t fixedStepCount() const { return fixedSteps_; }

    // Scenes.
    void SetBuildList(std::vector<SceneEntry> entries) { buildList_ = std::move(entries); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    // Switches now instead of at the end of the frame (start-up and tests).
    void LoadSceneNow(int buildIndex);
    Scene activeScene() const { return active_; }

    // Used by Component.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopAllRoutines(const Component& owner);
    void Invoke(Component& owner, const std::string& name, float delay, std::function<void()> call);
    void CancelInvoke(const Component& owner, const std::string* name);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    // Used by GameObject.
    void Attached(Component& c);
    void Activated(GameObject& o);
    void Deactivated(GameObject& o);
    void SetComponentEnabled(Component& c, bool on);
    int activeSceneHandle() const { return sceneHandle_; }
    // Why the last scene that failed its check was not loaded; empty when none failed.
    const std::string& lastSceneError() const { return lastSceneError_; }

    static constexpr int kPersistentScene = -1;

private:
    struct Invocation {
        std::uint64_t id;
        Component* owner;
        Ref<Component> alive;
        std::string name;
        double due;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };

    static bool Eligible(const Component* c, bool includeInactive);
    GameObject& Clone(const GameObject& original, Transform* parent, const Vector3* position,
                      const Quaternion* rotation);
    void Awaken(Component& c);
    // Calls `visit` on each active child of `o`, as the children are when it starts.
    void VisitActiveChildren(GameObject& o, void (Engine::*visit)(GameObject&));
    void EnableNow(Component& c);
    void DisableNow(Component& c);
    void RunStarts();
    template <class F> void ForEachLive(unsigned char hook, F&& f);
    void Track(Component& c);
    static int HookSlot(unsigned char hook) {
        return hook == Component::kUpdateHook ? 0 : hook == Component::kFixedUpdateHook ? 1 : 2;
    }
    void ResumeRoutines(bool (*ready)(const RoutineState&, const Engine&));
    void Resume(RoutineState& s);
    void Stamp(RoutineState& s);
    void FinishRoutine(RoutineState& s);
    void CompactRoutines();
    void RunInvocations();
    void RunDestroyQueue(bool all);
    void DestroyNow(GameObject& o);
    void DestroyNow(Component& c);
    void CollectDead();
    void SwitchScene();

    Engine* previous_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components whose class has Update, FixedUpdate or LateUpdate, in the order of
    // components_, so the frame's passes never walk the many that have none.
    std::vector<Component*> hooked_[3];
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_;  // RunStarts' spare buffer
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<std::unique_ptr<RoutineState>> spareRoutines_;  // finished states, reused by StartRoutine
    std::vector<Transform*> activationStack_;  // children being walked by Activated/Deactivated
    std::vector<Invocation> invocations_;
    std::vector<PendingDestroy> destroyQueue_;
    std::uint64_t nextId_ = 1;
    int routineDepth_ = 0;
    bool deadPending_ = false;

    double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, realtime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f, timeScale_ = 1;
    long frameCount_ = 0;
    std::int64_t fixedSteps_ = 0, endPasses_ = 0;
    bool inFixedStep_ = false;

    std::vector<SceneEntry> buildList_;
    Scene active_;
    int pendingScene_ = -1;
    int sceneHandle_ = 0;
    std::string lastSceneError_;
};

// The facade game code calls.
GameObject* Find(const std::string& name);
GameObject* FindWithTag(const std::string& tag);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject& object, float delay = 0);
void Destroy(Component& component, float delay = 0);
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
