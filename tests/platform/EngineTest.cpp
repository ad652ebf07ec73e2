// The engine model the game relies on: lifecycle, handles, cloning, scenes, time and frame order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

// Drives an Engine by hand, frame by frame, and checks what components, handles, clones, scenes,
// routines and delayed calls do at each step. Small behaviours defined here write what happens to
// them into a log, and tests compare that log with the expected order. Creating or activating an
// object wakes its components at once, while destruction and scene loads wait for the end of the
// frame, so many tests run a frame between a request and its check. This global log is shared, and
// the fixture empties it before each test.
std::vector<std::string> g_events;

// Logs each lifecycle callback as label and name. On an active object Awake runs inside
// AddComponent, so a label set afterwards misses the first two entries.
struct Recorder : Behaviour<Recorder> {
    std::string label = "r";
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

// Holds one reference of each kind that cloning has to deal with, plus a plain value.
struct Linker : Behaviour<Linker> {
    Ref<GameObject> inside;
    Ref<Transform> insideTransform;
    Ref<Linker> sibling;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> list;
    float speed = 0;
    // Hands every field to the visitor by name. Cloning relies on this to find the references it
    // must point at the copy.
    void Fields(FieldVisitor& f) override {
        f("inside", inside);
        f("insideTransform", insideTransform);
        f("sibling", sibling);
        f("outside", outside);
        f("list", list);
        f("speed", speed);
    }
};

// SceneSingleton supplies the static Instance; naming it as the second argument puts it into the
// class's bases.
struct OneOfAKind : Behaviour<OneOfAKind, SceneSingleton<OneOfAKind>> {};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    Engine engine;
};

// Compares by component with a tolerance, since rotations leave rounding errors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(MathTest, EulerUsesZThenXThenYInALeftHandedFrame) {
    // Turning 90 degrees about y takes forward to the right.
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, math::kRight);
    // Pitching 90 degrees about x takes forward down (left-handed, y up).
    ExpectNear(math::Euler(90, 0, 0) * math::kForward, -math::kUp);
    // Order z, x, y: roll first, then pitch, then yaw.
    Quaternion q = math::Euler(30, 40, 50);
    // A quaternion product applies its rightmost factor first, so the roll about forward comes
    // before pitch and yaw.
    Quaternion manual = math::AngleAxis(40, math::kUp) * math::AngleAxis(30, math::kRight) *
                        math::AngleAxis(50, math::kForward);
    // Compares by angle, because q and -q are the same rotation with different numbers.
    EXPECT_NEAR(math::Angle(q, manual), 0, 1e-3f);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    struct Case { Vector3 in; };
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 5, 270), Vector3(0, 180, 0), Vector3(80, 300, 10),
                      Vector3(0, 0, 0)}) {
        // Different angles can describe the same turn, so the rotations are compared and not the
        // three numbers. The angles themselves must only lie from 0 up to, but not including, 360.
        Vector3 back = math::EulerAngles(math::Euler(e));
        EXPECT_NEAR(math::Angle(math::Euler(back), math::Euler(e)), 0, 0.05f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
    }
    ExpectNear(math::EulerAngles(math::Euler(10, 20, 30)), Vector3(10, 20, 30), 1e-2f);
}

TEST_F(EngineTest, TransformHierarchyKeepsWorldOrLocalPose) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetEulerAngles({0, 90, 0});
    GameObject& child = GameObject::Create("child", &parent.transform());
    // The parent's quarter turn about y sends local +z to world +x: (1, 2, 3) + (1, 0, 0) = (2, 2,
    // 3).
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {2, 2, 3});  // parent's forward is world +x
    ExpectNear(child.transform().forward(), math::kRight);

    GameObject& other = GameObject::Create("other");
    other.transform().SetPosition({10, 0, 0});
    // With true the world position stays, so the local one becomes (2, 2, 3) - (10, 0, 0) = (-8,
    // 2, 3).
    child.transform().SetParent(&other.transform(), true);
    ExpectNear(child.transform().position(), {2, 2, 3});
    // With false the local position stays as it was, and the child moves in the world.
    child.transform().SetParent(&parent.transform(), false);
    ExpectNear(child.transform().localPosition(), {-8, 2, 3});

    // The point lies straight along +z from (1, 2, 3), so this undoes the quarter turn.
    parent.transform().LookAt({1, 2, 10});
    ExpectNear(parent.transform().forward(), math::kForward);
    EXPECT_EQ(parent.transform().Find("child"), &child.transform());
}

TEST_F(EngineTest, CallbackOrderWithinAFrame) {
    GameObject& o = GameObject::Create("o");
    // Awake and OnEnable run inside this call; Start waits for the first frame.
    o.AddComponent<Recorder>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_events.clear();
    engine.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineTest, HandlesReadNullOnceDestroyedAtTheEndOfTheFrame) {
    GameObject& o = GameObject::Create("o");
    GameObject& child = GameObject::Create("child", &o.transform());
    // Handles to the object, to its child's component and to the child's transform; destroying the
    // parent must empty all three.
    Ref<GameObject> ro(&o);
    Ref<Recorder> rc(&child.AddComponent<Recorder>());
    Ref<Transform> rt(&child.transform());
    Destroy(o);
    EXPECT_TRUE(ro);  // still there during the frame
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rt);
    EXPECT_EQ(Find("child"), nullptr);
    // The log also holds the earlier callbacks, so it is searched and not compared whole.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "r.OnDestroy"), g_events.end());
}

// The last of a kind to wake is its Instance; an earlier one going leaves the place to it.
TEST_F(EngineTest, TheLastOfAKindToWakeIsItsInstanceUntilItGoes) {
    // Waking claims Instance, and the component wakes as soon as it is added.
    auto& first = GameObject::Create("first").AddComponent<OneOfAKind>();
    EXPECT_EQ(OneOfAKind::Instance.get(), &first);
    auto& second = GameObject::Create("second").AddComponent<OneOfAKind>();
    EXPECT_EQ(OneOfAKind::Instance.get(), &second);
    // The departing object must clear Instance only if it still holds it, or the second one would
    // lose its place.
    Destroy(first.gameObject());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(OneOfAKind::Instance.get(), &second);
    Destroy(second.gameObject());
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(OneOfAKind::Instance);
}

TEST_F(EngineTest, DelayedDestroyUsesScaledTime) {
    Ref<GameObject> o(&GameObject::Create("o"));
    // The delay of 1 s counts in game time.
    Destroy(*o, 1.0f);
    engine.SetTimeScale(0.5f);
    engine.RunFrames(90);  // 1.5 real seconds = 0.75 game seconds
    EXPECT_TRUE(o);
    // Now 130 frames: 2.17 real seconds at half speed are 1.08 game seconds, past the delay.
    engine.RunFrames(40);
    EXPECT_FALSE(o);
}

TEST_F(EngineTest, InstantiateRemapsReferencesInsideTheClone) {
    GameObject& outside = GameObject::Create("outside");
    // A template is kept out of the scene: its components do not wake and Find does not see it.
    GameObject& tmpl = engine.CreateTemplate("enemy");
    // Parented under the template, the arm is part of it and is cloned with it.
    GameObject& arm = GameObject::Create("arm", &tmpl.transform());
    auto& a = tmpl.AddComponent<Linker>();
    auto& b = arm.AddComponent<Linker>();
    a.inside = &arm;
    a.insideTransform = &arm.transform();
    a.sibling = &b;
    // Points outside the template's hierarchy, so the clone must keep this very object.
    a.outside = &outside;
    // One reference of each sort, to show that elements of a list are treated one by one.
    a.list = {Ref<GameObject>(&arm), Ref<GameObject>(&outside)};
    a.speed = 3;
    tmpl.AddComponent<Recorder>();
    EXPECT_TRUE(g_events.empty()) << "templates never wake";
    EXPECT_EQ(Find("enemy"), nullptr);

    // The clone does wake, which is where the two events checked below come from.
    GameObject& clone = Instantiate(tmpl, Vector3(5, 0, 0), math::Identity());
    auto* ca = clone.GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    // Children are cloned too, so this is the copy's own arm and not the template's.
    GameObject* cloneArm = &clone.transform().GetChild(0)->gameObject();
    EXPECT_EQ(clone.name(), "enemy(Clone)");
    EXPECT_EQ(ca->inside.get(), cloneArm);
    EXPECT_EQ(ca->insideTransform.get(), &cloneArm->transform());
    EXPECT_EQ(ca->sibling.get(), cloneArm->GetComponent<Linker>());
    EXPECT_EQ(ca->outside.get(), &outside);
    EXPECT_EQ(ca->list[0].get(), cloneArm);
    EXPECT_EQ(ca->list[1].get(), &outside);
    EXPECT_EQ(ca->speed, 3);
    ExpectNear(clone.transform().position(), {5, 0, 0});
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(a.inside.get(), &arm) << "the template keeps its own references";
}

TEST_F(EngineTest, ActiveFlagsGoDownTheHierarchy) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    auto& r = child.AddComponent<Recorder>();
    engine.Frame(1 / 60.f);
    g_events.clear();
    // The child's own flag stays on, yet it counts as inactive because its parent is off.
    root.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.OnDisable"}));
    EXPECT_EQ(Find("child"), nullptr);
    // Searches by type skip inactive objects unless asked with true.
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), &r);
    g_events.clear();
    // A frame calls nothing on a component whose object is inactive.
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(g_events.empty());
    // Coming back brings OnEnable alone; Awake and Start do not run a second time.
    root.SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.OnEnable"}));

    // An object created inactive wakes only when activated.
    g_events.clear();
    GameObject& sleeper = GameObject::Create("sleeper");
    sleeper.SetActive(false);
    // The object is inactive, so Awake has not run yet and the new label is in place when it does.
    sleeper.AddComponent<Recorder>().label = "s";
    EXPECT_TRUE(g_events.empty());
    sleeper.SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(EngineTest, FindByNameTagAndType) {
    GameObject& a = GameObject::Create("spawn_point_player");
    a.SetTag("Player");
    GameObject& b = GameObject::Create("tablo", &a.transform());
    b.AddComponent<Recorder>();
    EXPECT_EQ(Find("spawn_point_player"), &a);
    // A slash steps from a parent to its child.
    EXPECT_EQ(Find("spawn_point_player/tablo"), &b);
    EXPECT_EQ(FindWithTag("Player"), &a);
    EXPECT_EQ(FindWithTag("Finish"), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    // The parent has no Recorder of its own, so the one on its child is found.
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), b.GetComponent<Recorder>());
    // The search upwards begins with the object itself.
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), b.GetComponent<Recorder>());
}

TEST_F(EngineTest, ScenesLoadAtTheEndOfTheFrameAndPersistentObjectsSurvive) {
    std::vector<std::string> built;
    // Each entry pairs a scene's name with the function that builds it; the position in the list
    // is its build index.
    engine.SetBuildList({{"Start", [&] { built.push_back("Start"); GameObject::Create("start_obj"); }},
                         {"Level 1", [&] { built.push_back("Level 1"); GameObject::Create("level_obj"); }}});
    // Switches at once, which is fine here because no frame is running.
    engine.LoadSceneNow(0);
    // Made after the load, so it belongs to the scene and would go with it without the next line.
    Ref<GameObject> keeper(&GameObject::Create("keeper"));
    DontDestroyOnLoad(*keeper);
    Ref<GameObject> startObj(Find("start_obj"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");

    EXPECT_TRUE(SceneManager::LoadScene("Level 1"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "the switch waits for the end of the frame";
    engine.Frame(1 / 60.f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_FALSE(startObj);
    EXPECT_TRUE(keeper);
    EXPECT_NE(Find("level_obj"), nullptr);

    // Drops log lines while the two loads below are refused.
    Log::Sink old = Log::SetSink([](const std::string&) {});
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(SceneManager::LoadScene("Bonus 9"));
    Log::SetSink(old);
    // A refused load must leave nothing waiting for the end of the frame.
    engine.Frame(1 / 60.f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 1");
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndTheDeltaCap) {
    struct Counter : Behaviour<Counter> {
        int fixed = 0;
        float fixedDelta = 0;
        // During a fixed step deltaTime reads the step's length, 0.02 s, and not the frame's.
        void FixedUpdate() override { ++fixed; fixedDelta = Time::deltaTime(); }
    };
    auto& c = GameObject::Create("c").AddComponent<Counter>();
    // 1 s of game time in steps of 0.02 s makes 50.
    engine.RunFrames(60);  // one second
    EXPECT_EQ(c.fixed, 50);
    EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
    c.fixed = 0;
    engine.SetTimeScale(0.5f);
    // The step stays 0.02 s of game time, so half speed halves the count to 25.
    engine.RunFrames(60);
    EXPECT_EQ(c.fixed, 25);
    c.fixed = 0;
    engine.SetTimeScale(0.0001f);
    // 10 real seconds are 0.001 game seconds here, far short of one step.
    engine.RunFrames(600);
    EXPECT_EQ(c.fixed, 0) << "the world almost stops";
    engine.SetTimeScale(1);
    c.fixed = 0;
    // The capped third of a second holds 16.67 steps; time left over from earlier frames decides
    // between 16 and 17.
    engine.Frame(2.0f);  // a long hitch counts as a third of a second
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_GE(c.fixed, 16);
    EXPECT_LE(c.fixed, 17);
}

namespace {
// Passes through each kind of wait in turn and logs after each one, so the last entry tells how
// far it has come.
struct Waiter : Behaviour<Waiter> {
    std::vector<std::string> log;
    float resumedAt = -1;

    // Awaited by Steps, which goes on once this one has finished.
    Routine Nested() {
        log.push_back("nested-start");
        co_await NextFrame();
        log.push_back("nested-end");
    }
    Routine Steps() {
        log.push_back("begin");
        co_await Nested();
        log.push_back("after-nested");
        co_await Wait(0.5f);
        resumedAt = Time::time();
        co_await EndOfFrame();
        log.push_back("end-of-frame");
        co_await FixedStep();
        log.push_back("fixed");
        // The condition reads a member through this, so the routine must not outlive its
        // component.
        co_await Until([this] { return flag; });
        log.push_back("until");
        co_await WaitRealtime(1.0f);
        log.push_back("realtime");
    }
    // Set from the test to let the Until wait end.
    bool flag = false;
};
}  // namespace

TEST_F(EngineTest, RoutinesRunEveryKindOfWait) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    w.StartRoutine(w.Steps());
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "nested-start"})) << "runs to its first wait at once";
    // One frame ends the nested wait and lets the outer routine continue as well, up to its
    // half-second wait.
    engine.Frame(1 / 60.f);
    EXPECT_EQ(w.log.back(), "after-nested");
    // The second argument is a limit, so a routine that gets stuck fails the test and does not
    // hang it.
    engine.RunUntil([&] { return w.resumedAt >= 0; }, 2);
    // The wait began in the first frame, at 1/60 s, so it is due at 0.517 s. It is looked at once
    // a frame and may end up to a frame later.
    EXPECT_NEAR(w.resumedAt, 0.5f + 1 / 60.f, 1 / 60.f + 1e-4f);
    EXPECT_EQ(w.log.back(), "end-of-frame") << "end of the same frame";
    // Two frames are 0.033 s, long enough to contain at least one fixed step of 0.02 s.
    engine.Frame(1 / 60.f);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(w.log.back(), "fixed");
    // The flag is still false, so the routine must not move on however many frames pass.
    engine.RunFrames(5);
    EXPECT_EQ(w.log.back(), "fixed");
    w.flag = true;
    engine.Frame(1 / 60.f);
    EXPECT_EQ(w.log.back(), "until");
    engine.SetTimeScale(0.0001f);  // realtime waits ignore the time scale
    // 60 frames make the real second, and one more allows for rounding.
    engine.RunFrames(61);
    EXPECT_EQ(w.log.back(), "realtime");
}

TEST_F(EngineTest, RoutinesStopOnRequestDeactivationAndDestruction) {
    GameObject& o = GameObject::Create("o");
    auto& w = o.AddComponent<Waiter>();
    RoutineHandle h = w.StartRoutine(w.Steps());
    // Steps is waiting on Nested by now, so stopping the outer routine has to stop the inner one
    // too.
    w.StopRoutine(h);
    engine.RunFrames(3);
    // The two entries were written before the first wait; a third would mean the routine had
    // resumed.
    EXPECT_EQ(w.log.size(), 2u);

    w.log.clear();
    w.StartRoutine(w.Steps());
    o.SetActive(false);
    // Activating the object again does not bring its old routines back.
    o.SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(w.log.size(), 2u) << "deactivation stops routines";

    Log::Sink old = Log::SetSink([](const std::string&) {});
    o.SetActive(false);
    // The returned handle reads false when nothing was started.
    EXPECT_FALSE(w.StartRoutine(w.Steps())) << "an inactive object cannot start one";
    Log::SetSink(old);

    o.SetActive(true);
    w.log.clear();
    w.StartRoutine(w.Steps());
    Destroy(o);
    engine.RunFrames(3);  // destroyed with a suspended routine: no crash, no resume
}

TEST_F(EngineTest, ARoutineCanStopItselfAndFailuresAreContained) {
    struct Self : Behaviour<Self> {
        int steps = 0;
        // Stopping from inside does not cut the running code short. It goes on to its next wait
        // and is not resumed from there, so steps stays at 1.
        Routine StopsItself() {
            ++steps;
            StopAllRoutines();
            co_await NextFrame();
            ++steps;
        }
        // The wait comes first so that the exception is raised while the engine runs a frame, not
        // inside StartRoutine.
        Routine Throws() {
            co_await NextFrame();
            throw std::runtime_error("boom");
        }
    };
    auto& s = GameObject::Create("s").AddComponent<Self>();
    s.StartRoutine(s.StopsItself());
    std::vector<std::string> lines;
    Log::Sink old = Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    s.StartRoutine(s.Throws());
    engine.RunFrames(3);
    Log::SetSink(old);
    EXPECT_EQ(s.steps, 1);
    // One failure gives one line that carries the exception's text, and the frames after it run on
    // as usual.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

TEST_F(EngineTest, DelayedCallsByNameWithCancel) {
    auto& r = GameObject::Create("o").AddComponent<Recorder>();
    int finish = 0, notFall = 0;
    // The name is what IsInvoking and CancelInvoke go by; the function is what runs.
    r.Invoke("Finish", 1.5f, [&] { ++finish; });
    r.Invoke("NotFall", 1.0f, [&] { ++notFall; });
    EXPECT_TRUE(r.IsInvoking("Finish"));
    // 70 frames are 1.17 s, past the call at 1.0 s and short of the one at 1.5 s.
    engine.RunFrames(70);
    EXPECT_EQ(notFall, 1);
    EXPECT_EQ(finish, 0);
    r.CancelInvoke("Finish");
    EXPECT_FALSE(r.IsInvoking("Finish"));
    // 130 frames are 2.17 s, past both times. The cancelled call stays away, and the other has run
    // once and does not repeat.
    engine.RunFrames(60);
    EXPECT_EQ(finish, 0);
    EXPECT_EQ(notFall, 1);
}

TEST_F(EngineTest, FrameOrderOfRoutinesInvokesAndEndOfFrame) {
    struct Order : Behaviour<Order> {
        // Must be set before the first frame, since Update writes through it.
        std::vector<std::string>* out;
        void Update() override { out->push_back("Update"); }
        void LateUpdate() override { out->push_back("LateUpdate"); }
        Routine EveryFrame() {
            // Has no end of its own; it lasts as long as the component that started it.
            for (;;) { co_await NextFrame(); out->push_back("routine"); }
        }
        Routine AtEnd() {
            for (;;) { co_await EndOfFrame(); out->push_back("end"); }
        }
    };
    std::vector<std::string> out;
    auto& o = GameObject::Create("o").AddComponent<Order>();
    o.out = &out;
    // Gets the first frame out of the way, so the one that is measured holds no Start.
    engine.Frame(1 / 60.f);
    o.StartRoutine(o.EveryFrame());
    o.StartRoutine(o.AtEnd());
    // Even with no delay the call waits for the next frame; had it run at once, the clear below
    // would have wiped its entry.
    o.Invoke("call", 0, [&] { out.push_back("invoke"); });
    out.clear();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(out, (std::vector<std::string>{"Update", "routine", "invoke", "LateUpdate", "end"}));
}

TEST(RandomTest, TheSameSeedRepeatsTheSequence) {
    Random::Seed(7);
    std::vector<float> a;
    // Mixes real and whole numbers, so both kinds have to repeat from the seed.
    for (int i = 0; i < 5; ++i) a.push_back(Random::Range(0.0f, 1.0f) + Random::Range(1, 40));
    Random::Seed(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], Random::Range(0.0f, 1.0f) + Random::Range(1, 40));
    for (int i = 0; i < 200; ++i) {
        // The upper bound is left out for whole numbers: 1 to 39.
        int v = Random::Range(1, 40);
        EXPECT_GE(v, 1);
        EXPECT_LT(v, 40);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(EngineLifetimeTest, OnDestroyThatCreatesObjectsAndCallsThatSwitchScenesAreSafe) {
    struct Spawner : Behaviour<Spawner> {
        void OnDestroy() override {
            // Adds many objects while the engine is busy destroying its own, so the engine must
            // cope with its object list growing at that moment.
            for (int i = 0; i < 64; ++i) GameObject::Create("late");
        }
    };
    struct Switcher : Behaviour<Switcher> {};
    {
        Engine e;
        GameObject::Create("s").AddComponent<Spawner>();
        e.Frame(1 / 60.f);
    }  // the engine ends with OnDestroy creating more objects
    Engine e;
    e.SetBuildList({{"a", [] {}}, {"b", [] {}}});
    e.LoadSceneNow(0);
    auto& first = GameObject::Create("one").AddComponent<Switcher>();
    auto& second = GameObject::Create("two").AddComponent<Switcher>();
    int calls = 0;
    // Switches scenes in the middle of running delayed calls. Both owners are destroyed with the
    // old scene, so the second call, due at the same moment, must be dropped.
    first.Invoke("go", 0.1f, [&] { ++calls; e.LoadSceneNow(1); });
    second.Invoke("go", 0.1f, [&] { ++calls; });
    e.RunFrames(10);
    EXPECT_EQ(calls, 1) << "the second owner went with the scene";
}

TEST(EngineSceneTest, ASceneThatFailsItsCheckIsNotLoadedAndTheCurrentOneStays) {
    Engine e;
    std::vector<std::string> lines;
    auto old = Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    // The third entry is a check that runs before a scene is built; an empty one means there is
    // nothing to check.
    e.SetBuildList({{"Level 1", [] { GameObject::Create("course"); }, {}},
                    {"Level 2", [] { GameObject::Create("broken"); },
                     [](std::string& error) { error = "level2.json: $.course[3].size: expected an array of 3 numbers"; return false; }}});
    e.LoadSceneNow(0);
    Ref<GameObject> course(Find("course"));
    // Only asks for the load. The check fails at the end of the frame, before anything of the
    // current scene is taken down, which is why its object survives.
    e.LoadScene(1);
    e.Frame(1 / 60.f);
    Log::SetSink(old);
    EXPECT_EQ(e.activeScene().name, "Level 1");
    EXPECT_TRUE(course);
    EXPECT_EQ(Find("broken"), nullptr);
    ASSERT_FALSE(lines.empty());
    // The text that the check put into error must reach the log, so the reader learns which file
    // and field were wrong.
    EXPECT_NE(lines.back().find("level2.json: $.course[3].size"), std::string::npos);
}
