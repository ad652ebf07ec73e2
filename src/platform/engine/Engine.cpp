/*
 * Owns the objects of a world and drives their components frame by frame. Objects are created or
 * cloned into objects_, and their components are also listed in components_ and, by the per-frame
 * callbacks they override, in hooked_; those lists hold plain pointers. Destruction therefore has
 * two stages: DestroyNow runs the callbacks and marks the dead, and CollectDead later clears the
 * lists and frees them. Frame sets the order of everything else: starts, fixed steps, updates,
 * routines, delayed calls, rendering, queued destruction and last a scene switch. Callbacks may
 * call back into the engine at nearly any point, which is why many loops walk copies or indices.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

static Engine* g_current = nullptr;

// Engines nest: each one remembers which was current before it, and its destructor restores that
// one, so the inner engine has to go first.
Engine::Engine() : previous_(g_current) {
    g_current = this;
    // Room enough that waking objects and starting routines in play does not grow these lists.
    startQueue_.reserve(1024);
    startBatch_.reserve(1024);
    routines_.reserve(512);
    spareRoutines_.reserve(512);
    for (int i = 0; i < 128; ++i) spareRoutines_.push_back(std::make_unique<RoutineState>());
    activationStack_.reserve(1024);
    destroyQueue_.reserve(256);
}

// The systems are released after the objects, so they still exist while OnDestroy runs. The limit
// of 8 passes ends the loop even if each OnDestroy creates another object.
Engine::~Engine() {
    // OnDestroy may create objects: walk a copy of the roots, and again until nothing is left.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        std::vector<GameObject*> roots;
        for (auto& o : objects_)
            if (!o->transform().parent()) roots.push_back(o.get());
        for (GameObject* o : roots) DestroyNow(*o);
        CollectDead();
    }
    for (auto& r : routines_)
        if (r && r->root) r->root.destroy();
    routines_.clear();
    systems_.clear();
    // A nested engine (a test's scratch world) hands the running one back.
    if (g_current == this) g_current = previous_;
}

// Needs a living engine, since g_current is null without one; Exists() tells.
Engine& Engine::Current() { return *g_current; }
bool Engine::Exists() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects and lifecycle

GameObject& Engine::CreateObject(const std::string& name, Transform* parent) {
    // Each object has an allocation of its own, so the returned reference stays good when objects_
    // grows.
    auto o = std::make_unique<GameObject>(*this, name);
    GameObject& ref = *o;
    objects_.push_back(std::move(o));
    if (parent) ref.transform().SetParent(parent, false);
    return ref;
}

GameObject& Engine::CreateTemplate(const std::string& name) {
    GameObject& o = CreateObject(name, nullptr);
    o.template_ = true;
    return o;
}

bool Engine::Eligible(const Component* c, bool includeInactive) {
    if (c->destroying_) return false;
    const GameObject& o = *c->gameObject_;
    // One walk up the hierarchy: an active object is never below a template.
    return includeInactive ? !o.isTemplate() : o.activeInHierarchy();
}

// Files the component under each per-frame callback named in hooks_, so that a pass visits only
// classes that override it. With hooks_ at 5 (1 + 4) it joins the Update and LateUpdate lists but
// not the FixedUpdate one.
void Engine::Track(Component& c) {
    components_.push_back(&c);
    for (unsigned char hook : {Component::kUpdateHook, Component::kFixedUpdateHook, Component::kLateUpdateHook})
        if (c.hooks_ & hook) hooked_[HookSlot(hook)].push_back(&c);
}

void Engine::Attached(Component& c) {
    Track(c);
    if (c.gameObject().activeInHierarchy()) {
        // enabled_ is read after Awake, so a component that switches itself off there gets no
        // OnEnable. On an inactive object neither runs until Activated reaches it.
        Awaken(c);
        if (c.enabled_) EnableNow(c);
    }
}

void Engine::Awaken(Component& c) {
    if (c.awoken_) return;
    // Set before the callback, so that enabling or activating from inside Awake does not run it a
    // second time.
    c.awoken_ = true;
    c.Awake();
}

void Engine::EnableNow(Component& c) {
    if (c.enabledCalled_ || c.destroying_) return;
    c.enabledCalled_ = true;
    // A component switched off and on again before its first Start is queued twice; RunStarts
    // passes over the second entry because started_ is set by then.
    if (!c.started_) startQueue_.push_back(&c);
    c.OnEnable();
}

void Engine::DisableNow(Component& c) {
    // Only a component whose OnEnable was called gets OnDisable, so the two come in pairs.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Engine::Activated(GameObject& o) {
    // Awake and OnEnable per object, parents before children; inactive children stay asleep.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        // Fetched by index, because an Awake may add components and so move the array; the
        // component itself stays where it is.
        Component& c = *o.components_[i];
        Awaken(c);
        // Awake may have switched off the component or its object, so both are asked again.
        if (c.enabled_ && o.activeInHierarchy()) EnableNow(c);
    }
    VisitActiveChildren(o, &Engine::Activated);
}

void Engine::VisitActiveChildren(GameObject& o, void (Engine::*visit)(GameObject&)) {
    // The children as they are now (a callback may reparent them), kept on a shared stack: no copy.
    const std::size_t base = activationStack_.size();
    for (Transform* t : o.transform().children()) activationStack_.push_back(t);
    const std::size_t top = activationStack_.size();
    // A visit comes back into this function and pushes above top, which may move the storage, so
    // entries are read by index. With two children in slots 0 and 1, the first child's own
    // children begin at slot 2 and are cut off again before slot 1 is read.
    for (std::size_t i = base; i < top; ++i)
        if (activationStack_[i]->gameObject().activeSelf_) (this->*visit)(activationStack_[i]->gameObject());
    activationStack_.resize(base);
}

// Routines are stopped before OnDisable runs. Children with activeSelf_ off are passed over, as
// they were inactive already.
void Engine::Deactivated(GameObject& o) {
    for (auto& c : o.components_) {
        StopAllRoutines(*c);
        DisableNow(*c);
    }
    VisitActiveChildren(o, &Engine::Deactivated);
}

void Engine::SetComponentEnabled(Component& c, bool on) {
    // On an inactive object the component's own flag is enough: Activated reads it when the object
    // wakes.
    if (!c.gameObject().activeInHierarchy()) return;
    if (on) {
        Awaken(c);
        EnableNow(c);
    } else {
        DisableNow(c);
    }
}

void Engine::SendApplicationPause(bool paused) {
    auto list = components_;
    for (Component* c : list)
        if (!c->destroying_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    // Disabled and inactive components are told as well, provided they were awake once, unlike
    // with the pause. The list is copied because a callback may add components.
    auto list = components_;
    for (Component* c : list)
        if (!c->destroying_ && c->awoken_ && !c->gameObject().isTemplate()) c->OnApplicationQuit();
}

// ---------------------------------------------------------------- instantiate

namespace {
class RefRemapper : public FieldVisitor {
public:
    explicit RefRemapper(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
    void Visit(const char*, RefBase& r) override {
        // A reference into the cloned tree is moved to the matching copy. One that leads
        // elsewhere, or nowhere, is not in the map and stays as it is.
        auto it = map_.find(r.object());
        if (it != map_.end()) r.Reset(it->second);
    }

private:
    const std::unordered_map<const Object*, Object*>& map_;
};
}  // namespace

// Works in stages: copy the whole tree, redirect references inside it, place it, list the
// components, and only then wake them. Awake thus sees a complete tree whose references lead to
// its own members and not to those of the original.
GameObject& Engine::Clone(const GameObject& original, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<Component*> cloned;
    std::function<GameObject&(const GameObject&, Transform*)> copy = [&](const GameObject& src,
                                                                       Transform* into) -> GameObject& {
        // Components are put into the copy directly and not through Attached, so nothing wakes
        // while the tree is half built. template_ and scene_ are not copied with the other
        // settings, so the copy of a template is not marked as one.
        GameObject& dst = CreateObject(src.name_, nullptr);
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.transform_.localPosition_ = src.transform_.localPosition_;
        dst.transform_.localRotation_ = src.transform_.localRotation_;
        dst.transform_.localScale_ = src.transform_.localScale_;
        dst.transform_.Attach(into);
        dst.transform_.Touch();
        map[&src] = &dst;
        map[&src.transform_] = &dst.transform_;
        for (auto& c : src.components_) {
            if (c->destroying_) continue;
            std::unique_ptr<Component> k = c->Clone();
            k->gameObject_ = &dst;
            map[c.get()] = k.get();
            cloned.push_back(k.get());
            dst.components_.push_back(std::move(k));
        }
        for (Transform* child : src.transform_.children_) copy(child->gameObject(), &dst.transform_);
        return dst;
    };
    GameObject& root = copy(original, nullptr);
    root.name_ += "(Clone)";
    RefRemapper remap(map);
    // Needs the finished map, since a component may refer to one that was copied after it.
    for (Component* c : cloned) c->Fields(remap);
    if (parent) root.transform_.SetParent(parent, false);
    // Placed before anything wakes, so Awake sees the final pose.
    if (position) root.transform_.SetPosition(*position);
    if (rotation) root.transform_.SetRotation(*rotation);
    // The copies are all listed before the first Awake runs. Under an inactive parent they stay
    // asleep until Activated is called for them.
    for (Component* c : cloned) Track(*c);
    if (root.activeInHierarchy()) Activated(root);
    return root;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    return Clone(original, parent, nullptr, nullptr);
}

GameObject& Engine::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    return Clone(original, parent, &position, &rotation);
}

// ---------------------------------------------------------------- destroy

void Engine::Destroy(GameObject& o, float delay) {
    // Only queued; RunDestroyQueue does the work at the end of a frame. Without a delay that is
    // the frame under way, if there is one. With time_ at 2 and a delay of 0.5, it is the first
    // frame in which time_ reaches 2.5. A negative delay counts as 0.
    destroyQueue_.push_back({Ref<GameObject>(&o), {}, time_ + std::max(0.0f, delay)});
}

void Engine::Destroy(Component& c, float delay) {
    destroyQueue_.push_back({{}, Ref<Component>(&c), time_ + std::max(0.0f, delay)});
}

// Ends the component's life but keeps its memory: it stays in the lists, marked destroying_, until
// CollectDead. OnDestroy goes only to a component that was awake.
void Engine::DestroyNow(Component& c) {
    if (c.destroying_) return;
    StopAllRoutines(c);
    CancelInvoke(c, nullptr);
    DisableNow(c);
    if (c.awoken_) c.OnDestroy();
    c.destroying_ = true;
    c.EndLife();
    deadPending_ = true;
}

void Engine::DestroyNow(GameObject& o) {
    if (o.destroyed_) return;
    // Children go first, so a parent's OnDestroy still finds itself whole.
    auto children = o.transform_.children_;
    // Walks a copy, because the callbacks may change the list of children.
    for (Transform* t : children) DestroyNow(t->gameObject());
    for (auto& c : o.components_) DestroyNow(*c);
    o.destroyed_ = true;
    o.transform_.EndLife();
    o.EndLife();
    deadPending_ = true;
}

void Engine::CollectDead() {
    if (!deadPending_) return;
    deadPending_ = false;
    auto dead = [](Component* c) { return c->destroying_; };
    // The engine's plain pointers go first, while the components they lead to still exist; the
    // loop over objects_ below frees those.
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
    for (auto& list : hooked_) list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
    for (auto& o : objects_) {
        auto& list = o->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& c) { return c->destroying_; }), list.end());
        if (o->destroyed_) o->transform_.Detach();
    }
    // Links between dead transforms are cut while the objects still exist; freeing the objects
    // comes last.
    for (auto& o : objects_)
        if (o->destroyed_) {
            o->transform_.children_.clear();
            o->transform_.ForgetCleanChildren();
        }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                   objects_.end());
}

void Engine::RunDestroyQueue(bool all) {
    std::vector<PendingDestroy> due;
    // Due entries are moved out before any callback runs. A Destroy called from OnDestroy then
    // joins the queue without disturbing this pass, and waits for the next one.
    auto keep = std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [&](PendingDestroy& p) {
        if (!all && p.due > time_) return false;
        due.push_back(std::move(p));
        return true;
    });
    destroyQueue_.erase(keep, destroyQueue_.end());
    for (auto& p : due) {
        // A target that is already gone, say together with its parent, gives null and is passed
        // over.
        if (GameObject* o = p.object.get()) DestroyNow(*o);
        if (Component* c = p.component.get()) DestroyNow(*c);
    }
    CollectDead();
}

void Engine::DontDestroyOnLoad(GameObject& o) {
    // The root is marked because SwitchScene looks only at roots; the whole tree around the object
    // is kept with it.
    o.transform().root()->gameObject().scene_ = kPersistentScene;
}

GameObject* Engine::Find(const std::string& name) const {
    // A path "a/b" finds b below a root named a.
    auto slash = name.find('/');
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        if (slash == std::string::npos) {
            if (o->name_ == name) return o.get();
        } else if (!o->transform_.parent_ && o->name_ == name.substr(0, slash)) {
            // For "a/b/c" the root has to be named a, and "b/c" is looked up below it. A miss does
            // not end the search, as another root may have the same name.
            if (Transform* t = o->transform_.Find(name.substr(slash + 1))) return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // A routine runs at once up to its first wait, so it can be over before this function returns;
    // its id is returned all the same. An owner that is inactive or being destroyed gets an empty
    // handle.
    if (!owner.gameObject().activeInHierarchy() || owner.destroying_) {
        Log::Debug("Routine not started: ", owner.name(), " is inactive");
        return {};
    }
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::unique_ptr<RoutineState> state;
    if (spareRoutines_.empty()) {
        state = std::make_unique<RoutineState>();
    } else {
        state = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
        *state = RoutineState{};
    }
    state->id = nextId_++;
    state->owner = &owner;
    state->root = h;
    state->leaf = h;
    h.promise().state = state.get();
    RoutineState& s = *state;
    std::uint64_t id = s.id;
    routines_.push_back(std::move(state));
    // While the depth is above 0, CompactRoutines does nothing, so a routine started from inside
    // another cannot shift the entries that ResumeRoutines is walking.
    ++routineDepth_;
    Resume(s);
    --routineDepth_;
    CompactRoutines();
    return {id};
}

void Engine::Resume(RoutineState& s) {
    s.running = true;
    // Cleared first, so that None after the resumption means no new wait was set and the routine
    // is over. A stop requested while it ran is carried out here too.
    s.kind = WaitKind::None;
    s.leaf.resume();
    s.running = false;
    if (s.done || s.stopped || s.kind == WaitKind::None)
        FinishRoutine(s);
    else
        Stamp(s);
}

// Notes the counters at which the wait begins. The tests in Frame ask for a later value, so even a
// wait of 0 seconds lasts until the next frame.
void Engine::Stamp(RoutineState& s) {
    s.stampFrame = frameCount_;
    s.stampFixed = fixedSteps_;
    s.stampEnd = endPasses_;
    if (s.kind == WaitKind::Seconds) s.resumeAt = time() + s.seconds;
    if (s.kind == WaitKind::Realtime) s.resumeAt = realtime_ + s.seconds;
}

void Engine::FinishRoutine(RoutineState& s) {
    if (!s.root) return;
    auto root = s.root;
    // Cleared before the coroutine is destroyed: destructors of its locals may stop this routine
    // again, and that call must find nothing left to do.
    s.root = {};
    s.done = true;
    root.destroy();
}

void Engine::StopRoutine(std::uint64_t id) {
    for (auto& r : routines_) {
        if (!r || r->id != id || !r->root) continue;
        r->stopped = true;
        // A routine that stops itself is only marked, as its frame cannot be destroyed while it
        // runs; Resume finishes it once control returns.
        if (!r->running) FinishRoutine(*r);
    }
    CompactRoutines();
}

void Engine::StopAllRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (!r || r->owner != &owner || !r->root) continue;
        r->stopped = true;
        if (!r->running) FinishRoutine(*r);
    }
    CompactRoutines();
}

void Engine::CompactRoutines() {
    if (routineDepth_ > 0) return;
    // Order kept (it is the order of resumption); finished states go to the spares.
    std::size_t kept = 0;
    // With A finished and B and C waiting, B moves to slot 0 and C to slot 1, while A's state goes
    // to the spares.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->root) {
            if (kept != i) routines_[kept] = std::move(routines_[i]);
            ++kept;
        } else {
            routines_[i]->predicate = nullptr;  // let go of what it captured now
            spareRoutines_.push_back(std::move(routines_[i]));
        }
    }
    routines_.resize(kept);
}

void Engine::ResumeRoutines(bool (*ready)(const RoutineState&, const Engine&)) {
    ++routineDepth_;
    // The size is read anew each time, because a resumed routine may start others. Those join the
    // list but carry the current counters, so they are not ready in this pass. The reference s
    // survives growth, since the list holds pointers to the states.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (!s.root || s.running || !ready(s, *this)) continue;
        Resume(s);
    }
    --routineDepth_;
    CompactRoutines();
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component& owner, const std::string& name, float delay, std::function<void()> call) {
    // The plain pointer serves to match the owner in CancelInvoke and IsInvoking; the Ref tells
    // RunInvocations whether the owner still exists.
    invocations_.push_back({nextId_++, &owner, Ref<Component>(&owner), name, time_ + std::max(0.0f, delay),
                            std::move(call)});
}

void Engine::CancelInvoke(const Component& owner, const std::string* name) {
    for (auto& i : invocations_)
        if (i.owner == &owner && (!name || i.name == *name)) i.cancelled = true;
}

bool Engine::IsInvoking(const Component& owner, const std::string& name) const {
    for (auto& i : invocations_)
        if (!i.cancelled && i.owner == &owner && i.name == name) return true;
    return false;
}

void Engine::RunInvocations() {
    std::vector<Invocation> due;
    // Due entries are copied out and flagged, so that the erase below drops them. A call that
    // invokes itself again adds a new entry, which waits for a later frame.
    for (auto& i : invocations_)
        if (!i.cancelled && i.due <= time_) due.push_back(i), i.cancelled = true;
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(), [](auto& i) { return i.cancelled; }),
                       invocations_.end());
    // Calls run by due time, and those due at the same time in the order they were requested.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due < b.due; });
    for (auto& i : due) {
        // An earlier call may have destroyed the owner (a scene switched at once).
        Component* owner = i.alive.get();
        if (!owner || owner->destroying_) continue;
        i.call();
    }
}

// ---------------------------------------------------------------- frame

template <class F>
void Engine::ForEachLive(unsigned char hook, F&& f) {
    // Components added during the pass wait for their Start; removed ones are skipped.
    std::vector<Component*>& list = hooked_[HookSlot(hook)];
    // The size at the start keeps newcomers out of the pass. The present size is tested as well,
    // since a callback can shorten the list, for example through LoadSceneNow.
    std::size_t n = list.size();
    // Components lie all over the heap: the ones a few ahead (their flags, their vtable pointer)
    // are fetched while this one runs.
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        if (i + kAhead < list.size()) __builtin_prefetch(list[i + kAhead]);
        Component* c = list[i];
        if (c->started_ && c->enabledCalled_ && !c->destroying_) f(*c);
    }
}

void Engine::RunStarts() {
    // A Start may create or enable further components. They land in the emptied queue and are
    // started in another round, before the caller goes on.
    while (!startQueue_.empty()) {
        // The queue and the batch trade buffers, so neither is allocated again once grown.
        std::vector<Component*> batch = std::move(startBatch_);
        batch.clear();
        batch.swap(startQueue_);
        for (Component* c : batch) {
            if (c->started_ || c->destroying_) continue;
            if (!c->enabledCalled_) continue;  // queued again when it is enabled
            c->started_ = true;
            c->Start();
        }
        if (startBatch_.capacity() < batch.capacity()) startBatch_ = std::move(batch);
    }
}

void Engine::Frame(float realDelta) {
    ++frameCount_;
    realtime_ += realDelta;
    // Only the frame's step is capped; realtime_ takes the full delta. With a timeScale_ of 0.5, a
    // step of 0.02 moves time_ by 0.01. At 0 time_ stands still, yet Update and realtime waits go
    // on.
    unscaledDeltaTime_ = std::min(realDelta, Time::kMaximumDeltaTime);
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();

    RunStarts();
    // Catches the fixed clock up with time_ in whole steps. With a step of 0.02, fixedTime_ at 0
    // and time_ at 0.05, it runs at 0.02 and 0.04 and leaves the rest for a later frame. The small
    // tolerance keeps rounding from putting off a step that is due.
    while (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9) {
        fixedTime_ += fixedDeltaTime_;
        inFixedStep_ = true;
        ForEachLive(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(fixedDeltaTime_);
        ++fixedSteps_;
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterPhysicsStep();
        ResumeRoutines([](const RoutineState& s, const Engine& e) {
            return s.kind == WaitKind::FixedStep && e.fixedSteps_ > s.stampFixed;
        });
        inFixedStep_ = false;
        RunStarts();
    }

    RunStarts();
    ForEachLive(Component::kUpdateHook, [](Component& c) { c.Update(); });
    ResumeRoutines([](const RoutineState& s, const Engine& e) {
        // Skips routines started or resumed in this same frame, whatever they wait for.
        if (s.stampFrame >= e.frameCount_) return false;
        switch (s.kind) {
            case WaitKind::NextFrame: return true;
            case WaitKind::Seconds: return e.time_ >= s.resumeAt;
            case WaitKind::Realtime: return e.realtime_ >= s.resumeAt;
            case WaitKind::Until: return !s.predicate || s.predicate();
            default: return false;
        }
    });
    RunInvocations();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(deltaTime_, unscaledDeltaTime_);
    ForEachLive(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    // Raised before the test, so a routine with stampEnd 7 resumes when the count becomes 8. If it
    // then waits for the end of frame again, it is stamped 8 and holds until the next frame.
    ++endPasses_;
    ResumeRoutines([](const RoutineState& s, const Engine& e) {
        return s.kind == WaitKind::EndOfFrame && e.endPasses_ > s.stampEnd;
    });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
    // Destruction and the scene switch come last, when the frame's own passes over the component
    // lists are done.
    RunDestroyQueue(false);
    if (pendingScene_ >= 0) SwitchScene();
}

void Engine::RunFrames(int count, float realDelta) {
    for (int i = 0; i < count; ++i) Frame(realDelta);
}

bool Engine::RunUntil(const std::function<bool()>& done, float maxSeconds, float realDelta) {
    double end = time_ + maxSeconds;
    // The condition is asked before the limit, so one met in the last frame still counts as
    // success. The limit is measured on time_, the scaled clock.
    while (!done()) {
        if (time_ >= end) return false;
        Frame(realDelta);
    }
    return true;
}

// ---------------------------------------------------------------- scenes

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Warn("Scene with build index ", buildIndex, " is not in the build list");
        return false;
    }
    // Only noted here; Frame switches at its end. Of several requests in one frame the last valid
    // one wins.
    pendingScene_ = buildIndex;
    return true;
}

bool Engine::LoadScene(const std::string& name) {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return LoadScene(static_cast<int>(i));
    Log::Warn("Scene '", name, "' is not in the build list");
    return false;
}

void Engine::LoadSceneNow(int buildIndex) {
    if (LoadScene(buildIndex)) SwitchScene();
}

void Engine::SwitchScene() {
    int index = pendingScene_;
    // Reset before any callback runs, so that a scene requested during the switch is kept for
    // later and not wiped out.
    pendingScene_ = -1;
    const SceneEntry& entry = buildList_[static_cast<std::size_t>(index)];
    if (entry.check) {
        std::string error;
        // Asked before anything is unloaded, so a refusal leaves the current scene running as it
        // was.
        if (!entry.check(error)) {
            Log::Error("Scene '", entry.name, "' not loaded, staying on '", active_.name, "': ", error);
            lastSceneError_ = error;
            return;
        }
    }
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [](PendingDestroy& p) { return !p.object && !p.component; }),
                        destroyQueue_.end());
    std::vector<GameObject*> roots;
    // Persistent roots stay, and their children with them.
    for (auto& o : objects_)
        if (!o->transform_.parent_ && o->scene_ != kPersistentScene) roots.push_back(o.get());
    for (GameObject* o : roots) DestroyNow(*o);
    CollectDead();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloaded();
    ++sceneHandle_;
    // Set before build runs, so the new scene's code already finds itself active. The entry is
    // looked up again by index because callbacks have run since the reference was taken.
    active_ = {buildList_[static_cast<std::size_t>(index)].name, index};
    if (auto& build = buildList_[static_cast<std::size_t>(index)].build) build();
}

// ---------------------------------------------------------------- facade

GameObject* Find(const std::string& name) { return Engine::Current().Find(name); }
// These free functions act on Engine::Current(), so an engine must exist when they are called.
GameObject* FindWithTag(const std::string& tag) { return Engine::Current().FindWithTag(tag); }
GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Current().Instantiate(original, parent);
}
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject& object, float delay) { Engine::Current().Destroy(object, delay); }
void Destroy(Component& component, float delay) { Engine::Current().Destroy(component, delay); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
