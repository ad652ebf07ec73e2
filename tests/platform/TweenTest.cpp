// Tweens as the game sees them: exact end values on time, easing, scaled and unscaled time, callbacks,
// targets that die, delays, loops, shakes and killing by target.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// Drives the engine frame by frame at a fixed 1/60 s and checks tweens by the values, callbacks
// and handles they leave behind. A test starts a tween on an object or component, runs a computed
// number of frames and compares the result, often once on the frame before the end and once on the
// end itself. Tweens step inside the engine's frames, so an Engine must exist before objects and
// tweens are made. Parameterized and looped cases build an engine of their own, so that time and
// objects start afresh.
constexpr float kDt = 1.0f / 60.0f;

// Counts the frames needed to cover a duration, rounding up: 0.59 s is 35.4 frames and gives 36.
// The small amount taken off first keeps a quotient such as 30.000001 from becoming 31 frames.
int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kDt - 1e-3f)); }

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A component with a plain value, as the UI's image fill amount will be.
struct Gauge : Behaviour<Gauge> {
    float value = 0;
    Color tint;
};

// Passes the gauge both as the target and by reference into the getter and setter. The tween ends
// with its target, which keeps the two functions from reaching a gauge that is gone.
Tween FillTo(Gauge& g, float end, float duration) {
    return Tweens::To<float>(g, [&g] { return g.value; }, [&g](float v) { g.value = v; }, end, duration);
}

class TweenTest : public ::testing::Test {
protected:
    // Members are initialized in the order of declaration, so the engine has to stay above box,
    // and box above t.
    Engine e;
    GameObject& box = GameObject::Create("box");
    Transform& t = box.transform();
};

// ---------------------------------------------------------------- end values

struct EndCase {
    // Names the test and also steers it: a name that begins with "Local" puts the object under the
    // scaled parent.
    const char* name;
    float seconds;  // total, delay and loops included
    // Returns the tween still unfinished, so the test can attach its own OnComplete before the
    // first frame.
    std::function<Tween(GameObject&)> start;
    std::function<Vector3(GameObject&)> read;
    Vector3 expected;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TweenEndValueTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(TweenEndValueTest, ReachesTheExactEndValueOnTheFrameItsTimeIsUp) {
    const EndCase& c = GetParam();
    Engine e;
    GameObject& parent = GameObject::Create("parent");
    // An offset and a scale of 3 make local and world positions differ, so a local move that
    // worked in world space would miss its end.
    parent.transform().SetPosition({5, -2, 1});
    parent.transform().SetLocalScale(Vector3(3));
    GameObject& o = GameObject::Create("o");
    o.transform().SetPosition({1, 2, 3});
    o.transform().SetLocalScale(Vector3(10));
    // An uneven start value, so that start + (end - start) may be off by a rounding error. The
    // tween has to land on the end value itself.
    o.AddComponent<Gauge>().value = 0.33333334f;
    // rfind with position 0 can match only at the very beginning, which makes this a test for a
    // prefix.
    if (std::string(c.name).rfind("Local", 0) == 0) o.transform().SetParent(&parent.transform(), false);

    Tween tw = c.start(o);
    int done = 0;
    tw.OnComplete([&] { ++done; });
    int frames = FramesFor(c.seconds);
    // Stops one frame short of the end, where the tween must still be active and must not have
    // completed.
    e.RunFrames(frames - 1, kDt);
    EXPECT_TRUE(tw.IsActive()) << "finished a frame early";
    EXPECT_EQ(done, 0);
    e.Frame(kDt);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(done, 1);
    Vector3 v = c.read(o);
    // Compares without tolerance on purpose: the last step must give the exact end value, whatever
    // the ease computes there.
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.z, c.expected.z);
    // Further frames must neither move the object nor call OnComplete a second time.
    e.RunFrames(10, kDt);
    EXPECT_EQ(c.read(o), v) << "moved after it ended";
    EXPECT_EQ(done, 1);
}

Vector3 Position(GameObject& o) { return o.transform().position(); }
Vector3 LocalPosition(GameObject& o) { return o.transform().localPosition(); }
Vector3 LocalScale(GameObject& o) { return o.transform().localScale(); }
// Puts the single value into x, so gauges fit the same Vector3 comparison as positions.
Vector3 GaugeValue(GameObject& o) { return Vector3(o.GetComponent<Gauge>()->value, 0, 0); }

// The seconds of a case must cover everything the tween does: MoveAfterDelay takes 0.25 + 0.5 =
// 0.75 s and the yoyo 2 loops of 0.5 s = 1 s. The names become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenEndValueTest,
    ::testing::Values(
        EndCase{"Move", 0.5f, [](GameObject& o) { return Tweens::Move(o.transform(), {0.1f, -7.3f, 1000.7f}, 0.5f); },
                Position, {0.1f, -7.3f, 1000.7f}},
        EndCase{"MoveOutBack", 0.7f,
                [](GameObject& o) { return Tweens::Move(o.transform(), {0.3f, 0.7f, -0.9f}, 0.7f).SetEase(Ease::OutBack); },
                Position, {0.3f, 0.7f, -0.9f}},
        EndCase{"MoveInSineOddLength", 1.0f / 3.0f,
                [](GameObject& o) {
                    // A third of a second has no exact float form, but still has to end on frame
                    // 20 and not on 21.
                    return Tweens::Move(o.transform(), {-3.3f, 0, 0.1f}, 1.0f / 3.0f).SetEase(Ease::InSine);
                },
                Position, {-3.3f, 0, 0.1f}},
        EndCase{"MoveOutElastic", 0.6f,
                [](GameObject& o) { return Tweens::Move(o.transform(), {2, 2, 2}, 0.6f).SetEase(Ease::OutElastic); },
                Position, {2, 2, 2}},
        EndCase{"MoveOutBounce", 0.45f,
                [](GameObject& o) { return Tweens::Move(o.transform(), {0.7f, 0.1f, 0.2f}, 0.45f).SetEase(Ease::OutBounce); },
                Position, {0.7f, 0.1f, 0.2f}},
        EndCase{"MoveRelative", 0.5f,
                [](GameObject& o) { return Tweens::Move(o.transform(), {0.1f, 0.2f, 0.3f}, 0.5f).SetRelative(); },
                Position, Vector3(1, 2, 3) + Vector3(0.1f, 0.2f, 0.3f)},
        EndCase{"MoveYoyoBackToStart", 1.0f,
                [](GameObject& o) {
                    // The second loop runs backwards, so the exact end is the start position 1, 2,
                    // 3 and not the target.
                    return Tweens::Move(o.transform(), {9, 9, 9}, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutCubic);
                },
                Position, {1, 2, 3}},
        EndCase{"MoveAfterDelay", 0.75f,
                [](GameObject& o) { return Tweens::Move(o.transform(), {0.2f, 0.4f, 0.6f}, 0.5f).SetDelay(0.25f); },
                Position, {0.2f, 0.4f, 0.6f}},
        EndCase{"LocalMoveUnderScaledParent", 0.5f,
                [](GameObject& o) { return Tweens::LocalMove(o.transform(), {0.3f, 0.2f, 0.1f}, 0.5f); },
                LocalPosition, {0.3f, 0.2f, 0.1f}},
        EndCase{"ScaleDownLikeFlyingArmour", 0.5f, [](GameObject& o) { return Tweens::Scale(o.transform(), 0.05f, 0.5f); },
                LocalScale, Vector3(0.05f)},
        EndCase{"FillAmountToTwoThirds", 0.5f,
                [](GameObject& o) { return FillTo(*o.GetComponent<Gauge>(), 2.0f / 3.0f, 0.5f); }, GaugeValue,
                {2.0f / 3.0f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ColourValueEndsExactly) {
    Gauge& g = box.AddComponent<Gauge>();
    Color end{0.1f, 0.7f, 0.3f, 0.0f};
    Tweens::To<Color>(g, [&] { return g.tint; }, [&](Color c) { g.tint = c; }, end, 0.3f).SetEase(Ease::InOutQuad);
    e.RunFrames(FramesFor(0.3f), kDt);
    EXPECT_EQ(g.tint, end);
}

TEST(TweenEaseTest, EasingShapesTheWayThere) {
    struct Case {
        Ease ease;
        float expectedAtHalf;  // of the distance, after half the time
    };
    // 30 of 60 frames are half the time. InQuad then stands at 0.5 * 0.5 = 0.25, so the gauge
    // reads 2.5 of 10, and OutQuad mirrors it with 1 - 0.25 = 0.75. InSine gives about 0.293 and
    // OutSine about 0.707.
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f},
                   Case{Ease::InCubic, 0.125f}, Case{Ease::OutCubic, 0.875f}, Case{Ease::InOutSine, 0.5f},
                   Case{Ease::InSine, 1 - std::cos(math::kPi / 4)}, Case{Ease::OutSine, std::sin(math::kPi / 4)}}) {
        Engine e;
        Gauge& g = GameObject::Create("g").AddComponent<Gauge>();
        FillTo(g, 10, 1.0f).SetEase(c.ease);
        e.RunFrames(30, kDt);
        EXPECT_NEAR(g.value, 10 * c.expectedAtHalf, 1e-3f) << static_cast<int>(c.ease);
    }
}

TEST(TweenEaseTest, CurvesHaveTheirCharacter) {
    // Walks the enum by number, which needs its values to run without gaps from 0 to InOutBounce
    // as the last one. An ease added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        // The bare curve may miss 0 and 1 by a little. That the tween itself ends exactly is
        // checked by the end value cases.
        EXPECT_NEAR(EaseValue(ease, 0), 0, 2e-3f) << i;
        EXPECT_NEAR(EaseValue(ease, 1), 1, 2e-3f) << i;
    }
    // Samples the curve at 0.01 to 0.99 and returns its highest or lowest value. The ends are left
    // out, and the starting value of -10 or 10 gives way to the first sample.
    auto extreme = [](Ease ease, bool highest) {
        float best = highest ? -10.0f : 10.0f;
        for (int k = 1; k < 100; ++k) {
            float v = EaseValue(ease, static_cast<float>(k) / 100.0f);
            best = highest ? std::max(best, v) : std::min(best, v);
        }
        return best;
    };
    EXPECT_GT(extreme(Ease::OutBack, true), 1.05f);    // overshoots, then settles
    EXPECT_LT(extreme(Ease::InBack, false), -0.05f);   // pulls back first
    EXPECT_GT(extreme(Ease::OutElastic, true), 1.05f);
    EXPECT_LE(extreme(Ease::OutBounce, true), 1.0f + 1e-4f);  // bounces never pass the end
    // The first arc of the usual bounce curve is 7.5625 * t * t. As 2.75 squared is 7.5625, it
    // reaches 1 at t = 1 / 2.75.
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1 / 2.75f), 1, 1e-4f);  // the first landing
    // The first half is 2 * t * t, so 0.25 gives 0.125. The second half mirrors it, so 0.75 gives
    // 1 - 0.125 = 0.875.
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.25f), 0.125f, 1e-5f);
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.75f), 0.875f, 1e-5f);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    Gauge& g = box.AddComponent<Gauge>();
    FillTo(g, 1, 1.0f);
    e.RunFrames(30, kDt);
    // OutQuad is at 1 - 0.5 * 0.5 = 0.75 after half the time, where a linear tween would be at
    // 0.5.
    EXPECT_NEAR(g.value, 0.75f, 1e-4f);
}

// ---------------------------------------------------------------- time

struct ClockCase {
    float timeScale;
    bool unscaled;
    float expected;  // of a 1 s linear tween after 30 frames of 1/60 s real time
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << "scale " << c.timeScale << (c.unscaled ? " unscaled" : " scaled");
}

class TweenClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TweenClockTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    const ClockCase& c = GetParam();
    Engine e;
    Gauge& g = GameObject::Create("g").AddComponent<Gauge>();
    Time::SetTimeScale(c.timeScale);
    // Linear ease makes the value equal to the seconds the tween has seen. 30 frames are 0.5 s of
    // real time, so a time scale of 0.5 gives 0.25, or 0.5 when unscaled.
    FillTo(g, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(c.unscaled);
    e.RunFrames(30, kDt);
    EXPECT_NEAR(g.value, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Tweens, TweenClockTest,
                         ::testing::Values(ClockCase{1, false, 0.5f}, ClockCase{0.5f, false, 0.25f},
                                           ClockCase{0.5f, true, 0.5f}, ClockCase{0, false, 0},
                                           ClockCase{0, true, 0.5f}),
                         [](const auto& info) {
                             // Test names cannot hold a decimal point, so the scale is written in
                             // percent: 0.5 becomes scale50. Rounding keeps a float error from
                             // changing the number.
                             return "scale" + std::to_string(std::lround(info.param.timeScale * 100)) +
                                    (info.param.unscaled ? "_unscaled" : "_scaled");
                         });

TEST_F(TweenTest, UnscaledDelayRunsWhileTheGameIsStopped) {
    Gauge& g = box.AddComponent<Gauge>();
    Time::SetTimeScale(0);
    bool done = false;
    // SetUpdate(true) has to cover the delay as well as the tween. At time scale 0 a scaled delay
    // would never end, and the gauge would stay at 0.
    FillTo(g, 1, 0.25f).SetDelay(0.25f).SetUpdate(true).OnComplete([&] { done = true; });
    e.RunFrames(FramesFor(0.5f), kDt);
    EXPECT_TRUE(done);
    EXPECT_EQ(g.value, 1.0f);
}

// A component that starts a tween from its Update, the way game code does.
struct Starter : Behaviour<Starter> {
    // -1 means not yet. Update tests startedAt for it to start one tween only, and game time is
    // never negative here.
    float startedAt = -1, endedAt = -1;
    void Update() override {
        if (startedAt >= 0) return;
        startedAt = Time::time();
        Tweens::Move(transform(), {1, 0, 0}, 0.5f).OnComplete([this] { endedAt = Time::time(); });
    }
};

TEST_F(TweenTest, ATweenStartedDuringAFrameEndsItsDurationLaterInGameTime) {
    // Moves the clock away from 0 first, so an end time measured from the start of the game would
    // not pass.
    e.RunFrames(7, kDt);
    Starter& s = box.AddComponent<Starter>();
    e.RunFrames(60, kDt);
    ASSERT_GE(s.startedAt, 0);
    // The frame that starts the tween must not count towards its duration. If it did, the
    // difference would be 29 frames, about 0.483 s, far outside the tolerance.
    EXPECT_NEAR(s.endedAt - s.startedAt, 0.5f, 1e-4f);
}

// ---------------------------------------------------------------- callbacks

TEST_F(TweenTest, CompletionRunsOnceAfterTheFinalValueInCreationOrder) {
    std::vector<std::string> events;
    GameObject& other = GameObject::Create("other");
    Tweens::Move(t, {1, 0, 0}, 0.5f)
        .OnUpdate([&] {
            // x is exactly 1 only on the last step, so this event is recorded once and shows that
            // OnUpdate runs with the final value before OnComplete.
            if (t.position().x == 1) events.push_back("a.update(end)");
        })
        .OnComplete([&] { events.push_back("a.complete x=" + std::to_string(t.position().x)); });
    Tweens::Move(other.transform(), {2, 0, 0}, 0.5f).OnComplete([&] { events.push_back("b.complete"); });
    // Both tweens end on the same frame, so the order of events is the order of creation. The 5
    // extra frames would reveal a callback that runs twice.
    e.RunFrames(FramesFor(0.5f) + 5, kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"a.update(end)", "a.complete x=1.000000", "b.complete"}));
}

TEST_F(TweenTest, ATweenChainedFromOnCompleteStartsWhereThePreviousEnded) {
    float secondEnd = -1;
    Tweens::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::Move(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { secondEnd = Time::time(); });
    });
    // 45 frames: 30 for the first move and 15 for the second, which is then halfway, at y = 0.5.
    e.RunFrames(FramesFor(0.75f), kDt);
    ExpectNear(t.position(), {1, 0.5f, 0}, 1e-3f);
    e.RunFrames(FramesFor(0.25f), kDt);
    // Two moves of 0.5 s end at 1.0 s in all, so the change from one to the next costs no extra
    // frame.
    EXPECT_NEAR(secondEnd, 1.0f, 1e-4f);
    EXPECT_EQ(t.position(), Vector3(1, 1, 0));
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTween) {
    Tween self;
    int completes = 0, updates = 0;
    // The handle is assigned before the callback is attached, because the callback kills the tween
    // through self.
    self = Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    self.OnUpdate([&] {
            // The value is set before OnUpdate runs, so the tenth call leaves x at 10/60 of the
            // way. Kill without true neither moves the target to the end nor calls OnComplete.
            if (++updates == 10) self.Kill();
        })
        .OnComplete([&] { ++completes; });
    e.RunFrames(120, kDt);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(t.position().x, 10.0f / 60.0f, 1e-4f) << "a killed tween stays where it is";
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillLaterTweensAndCompleteOthers) {
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    int bUpdates = 0, cCompletes = 0;
    Tween tb = Tweens::Move(b.transform(), {5, 0, 0}, 1.0f).OnUpdate([&] { ++bUpdates; });
    Tweens::Move(c.transform(), {7, 0, 0}, 1.0f).OnComplete([&] { ++cCompletes; });
    // Created last, so it steps after b and c: it kills b and completes c.
    Tweens::Move(t, {1, 0, 0}, 0.1f).OnComplete([&] {
        // The two kills differ: b stops where it is, while c, killed with true, jumps to its end
        // value and completes at once.
        tb.Kill();
        Tweens::Kill(c, true);
    });
    e.RunFrames(FramesFor(0.1f), kDt);
    // Taken after the frame that killed b. The 30 frames that follow are still within its one
    // second, so a living b would go on counting.
    int bBefore = bUpdates;
    e.RunFrames(30, kDt);
    EXPECT_EQ(bUpdates, bBefore);
    EXPECT_EQ(cCompletes, 1);
    EXPECT_EQ(c.transform().position(), Vector3(7, 0, 0));
}

TEST_F(TweenTest, CallbacksMayStartManyTweensAndReplaceThemselves) {
    // Starting tweens from inside a step grows the list under the stepping loop.
    Gauge& g = box.AddComponent<Gauge>();
    int started = 0, calls = 0;
    Tween tw = FillTo(g, 1, 0.5f);
    tw.OnUpdate([&] {
        ++calls;
        for (int i = 0; i < 64; ++i, ++started) Tweens::Move(t, {float(i), 0, 0}, 0.1f);
        // Replaces the callback while it is running. The new one only counts, so the 64 tweens are
        // started once, and it takes over from the next frame: 1 call of the old plus 29 of the
        // new make 30.
        tw.OnUpdate([&] { ++calls; });
    });
    e.RunFrames(60, kDt);
    EXPECT_EQ(started, 64);
    EXPECT_EQ(calls, FramesFor(0.5f));
}

// ---------------------------------------------------------------- targets that die

TEST_F(TweenTest, ATweenStopsSilentlyWhenItsTargetIsDestroyed) {
    int updates = 0, completes = 0;
    Tween tw = Tweens::Move(t, {1, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    e.RunFrames(10, kDt);
    // Destroy takes effect at the end of a frame, so the tween gets one more step before its
    // target is gone.
    Destroy(box);
    e.Frame(kDt);  // still stepped: destruction happens at the end of the frame
    int atDeath = updates;
    e.RunFrames(120, kDt);
    EXPECT_EQ(updates, atDeath);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tw.IsActive());
    tw.Kill(true);  // a handle of a dead tween does nothing
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, AValueTweenDiesWithItsComponentAndALinkedTweenWithItsLink) {
    Gauge& g = box.AddComponent<Gauge>();
    GameObject& owner = GameObject::Create("panel");
    Gauge& ownerPart = owner.AddComponent<Gauge>();
    int completes = 0;
    Tween fill = FillTo(g, 1, 1.0f).OnComplete([&] { ++completes; });
    // The target of this tween is the transform of box, which stays alive. Only the link to
    // ownerPart can end it.
    Tween move = Tweens::Move(t, {1, 0, 0}, 1.0f).SetLink(ownerPart).OnComplete([&] { ++completes; });
    e.RunFrames(5, kDt);
    // Destroys just the component, not box, so the fill must end with the gauge although its
    // object lives on.
    Destroy(g);
    Destroy(owner);
    e.RunFrames(120, kDt);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completes, 0);
    // About 5 frames of a one second move bring x to roughly 0.16 to 0.19 with the default ease. A
    // tween that had run on would be at 1.
    EXPECT_LT(t.position().x, 0.5f);
}

TEST_F(TweenTest, TargetDestroyedFromItsOwnCallbackOrBySceneLoad) {
    // Two scenes with nothing to set up, so loading the second one, index 1, does no more than
    // clear away the first.
    e.SetBuildList({{"A", [] {}}, {"B", [] {}}});
    int updates = 0;
    Tweens::Move(t, {1, 0, 0}, 1.0f).OnUpdate([&] {
        if (++updates == 3) Destroy(box);
    });
    GameObject& other = GameObject::Create("other");
    // Lasts 2 s, far longer than the 10 frames run here, so only the scene load can end it.
    Tweens::ShakePosition(other.transform(), 2.0f);
    e.RunFrames(5, kDt);
    // Destroying box on the third update leaves the count at 3, as the object is gone before the
    // fourth frame.
    EXPECT_EQ(updates, 3);
    e.LoadScene(1);
    e.RunFrames(5, kDt);
    EXPECT_EQ(e.GetSystem<TweenSystem>()->activeCount(), 0u);
}

// Starts a tween on itself while it is being destroyed.
struct LastWish : Behaviour<LastWish> {
    // Points to a handle owned by the test and has to be set before the component is destroyed,
    // because OnDestroy writes through it.
    Tween* tween = nullptr;
    float value = 0;
    // Both functions capture this of a component that is about to go, so a single step of the
    // tween would read and write a dead object.
    void OnDestroy() override {
        *tween = Tweens::To<float>(*this, [this] { return value; }, [this](float v) { value = v; }, 1, 1);
    }
};

TEST_F(TweenTest, ATweenStartedAsItsTargetIsDestroyedNeverSteps) {
    Tween last;
    box.AddComponent<LastWish>().tween = &last;
    Destroy(box);
    e.RunFrames(3, kDt);  // would touch freed memory if it stepped (the sanitizer build sees it)
    EXPECT_FALSE(last.IsActive());
}

// ---------------------------------------------------------------- delay, loops, pause

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
    Tween tw = Tweens::Move(t, {1, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    // Stops on frame 14 of the 15 the delay takes. Nothing has moved yet, though a waiting tween
    // already counts as playing.
    e.RunFrames(FramesFor(0.25f) - 1, kDt);
    EXPECT_EQ(t.position(), Vector3(0));
    EXPECT_TRUE(tw.IsPlaying());
    t.SetPosition({0, 3, 0});  // moved by someone else during the delay
    // One frame ends the delay and 15 more are half of the 0.5 s. Since the start is read only
    // then, y goes from 3 towards 0 and stands at 1.5.
    e.RunFrames(1 + FramesFor(0.25f), kDt);
    ExpectNear(t.position(), {0.5f, 1.5f, 0}, 1e-3f);
}

TEST_F(TweenTest, RestartLoopsRunTheirCountAndCompleteOnce) {
    int completes = 0;
    Tweens::Move(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completes; });
    for (int loop = 0; loop < 3; ++loop) {  // 15 frames a loop
        // Stops at frames 8, 23 and 38, each time 8 frames into a loop of 15. All three loops must
        // therefore show the same 8/15.
        e.RunFrames(loop == 0 ? 8 : 15, kDt);
        EXPECT_NEAR(t.position().x, 8.0f / 15.0f, 1e-3f) << "loop " << loop << " starts again from the start";
    }
    // 38 + 6 = 44 frames, one before the end of the third loop.
    e.RunFrames(6, kDt);
    EXPECT_EQ(completes, 0) << "3 loops of 15 frames end on frame 45";
    e.Frame(kDt);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t.position(), Vector3(1, 0, 0));
    e.RunFrames(30, kDt);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteToTheirEnd) {
    int completes = 0;
    Tween tw = Tweens::Move(t, {1, 0, 0}, 0.2f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // A loop of 0.2 s takes 12 frames, so 600 frames stop exactly between two loops.
    e.RunFrames(600, kDt);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completes, 0);
    // An endless tween has no end of its own, so Kill with true takes it to the end of the loop it
    // is in.
    tw.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
    // 600 frames are 50 loops: the 51st runs forward, so its end is the end value.
    EXPECT_EQ(t.position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, APausedTweenHoldsItsValue) {
    Gauge& g = box.AddComponent<Gauge>();
    Tween tw = FillTo(g, 1, 1.0f).SetEase(Ease::Linear);
    e.RunFrames(15, kDt);
    tw.Pause();
    float held = g.value;
    // A pause as long as the whole tween: if the time went on counting, the gauge would be full on
    // resuming.
    e.RunFrames(60, kDt);
    EXPECT_EQ(g.value, held);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    // The 45 frames still owed after the first 15. Paused time must not count, and the end is
    // again exact.
    e.RunFrames(45, kDt);
    EXPECT_EQ(g.value, 1.0f);
}

TEST_F(TweenTest, KillCompleteBeforeTheDelayEndsStillReachesTheEnd) {
    t.SetPosition({1, 1, 1});
    int completes = 0;
    // The relative end needs a start value, which is otherwise read when the delay is over. Killed
    // after 3 frames of a 60 frame delay, the tween must read it then: 1, 1, 1 plus 1, 0, 0 gives
    // 2, 1, 1.
    Tween tw = Tweens::Move(t, {1, 0, 0}, 0.5f).SetDelay(1).SetRelative().OnComplete([&] { ++completes; });
    e.RunFrames(3, kDt);
    tw.Kill(true);
    EXPECT_EQ(t.position(), Vector3(2, 1, 1));
    EXPECT_EQ(completes, 1);
}

// ---------------------------------------------------------------- kinds

TEST(TweenRotateTest, RotationsFollowTheirMode) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> start;
        Vector3 eulerAtHalf;  // linear ease
        Vector3 eulerAtEnd;
    };
    // The first two cases have the same end but differ on the way. The shortest way to 270 is 90
    // degrees back, so it passes 315, while FastBeyond360 turns through all 270 and passes 135.
    // The local axis case is back at its start halfway, after 360 of 720 degrees.
    std::vector<Case> cases = {
        {"shortest way", [](Transform& t) { return Tweens::Rotate(t, {0, 270, 0}, 1); }, {0, 315, 0}, {0, 270, 0}},
        {"beyond 360", [](Transform& t) { return Tweens::Rotate(t, {0, 270, 0}, 1, RotateMode::FastBeyond360); },
         {0, 135, 0}, {0, 270, 0}},
        {"local axis add", [](Transform& t) { return Tweens::LocalRotate(t, {0, 0, 720}, 1, RotateMode::LocalAxisAdd); },
         {0, 0, 0}, {0, 0, 0}},
        {"relative", [](Transform& t) { return Tweens::LocalRotate(t, {90, 0, 0}, 1).SetRelative(); }, {45, 0, 0},
         {90, 0, 0}},
        {"quaternion", [](Transform& t) { return Tweens::RotateQuaternion(t, math::Euler(0, 0, 90), 1); }, {0, 0, 45},
         {0, 0, 90}},
    };
    for (auto& c : cases) {
        Engine e;
        Transform& t = GameObject::Create("r").transform();
        c.start(t).SetEase(Ease::Linear);
        e.RunFrames(30, kDt);
        // Measures the angle between the two rotations, because different Euler angles can
        // describe the same rotation.
        EXPECT_LT(math::Angle(t.rotation(), math::Euler(c.eulerAtHalf)), 0.05f) << c.name;
        e.RunFrames(30, kDt);
        EXPECT_LT(math::Angle(t.rotation(), math::Euler(c.eulerAtEnd)), 0.05f) << c.name;
    }
}

TEST_F(TweenTest, LocalAxisAddTurnsThroughEveryDegree) {
    Tweens::LocalRotate(t, {0, 0, 720}, 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    e.RunFrames(15, kDt);  // 180 of 720 degrees: the shortest way would not have moved at all
    EXPECT_LT(math::Angle(t.rotation(), math::Euler(0, 0, 180)), 0.05f);
    e.RunFrames(5, kDt);  // 240
    EXPECT_LT(math::Angle(t.rotation(), math::Euler(0, 0, 240)), 0.05f);
}

TEST_F(TweenTest, LookAtTurnsTheForwardTowardsThePoint) {
    t.SetPosition({1, 0, 0});
    // The point lies straight along negative z from the object. Taken as a direction instead of a
    // point, it would leave an x part in the forward vector and fail.
    Tweens::LookAt(t, {1, 0, -5}, 0.59f);
    e.RunFrames(FramesFor(0.59f), kDt);
    ExpectNear(t.forward(), {0, 0, -1});
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
    // A fixed seed gives the same shake on each run, so the bounds below cannot fail by chance.
    Random::Seed(3);
    t.SetPosition({1, 2, 3});
    float furthest = 0;
    Tween tw = Tweens::ShakePosition(t, 1.5f, 0.5f, 1, 90).OnUpdate([&] {
        furthest = std::max(furthest, math::Distance(t.position(), {1, 2, 3}));
    });
    e.RunFrames(FramesFor(1.5f) - 1, kDt);
    // The lower bound shows that the object moved at all; without it, a shake that does nothing
    // would pass the upper one.
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LE(furthest, 0.5f + 1e-4f);
    e.Frame(kDt);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(t.position(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, ShakeWithoutRandomnessGoesBackAndForthOnOneLine) {
    Random::Seed(11);
    Vector3 axis(0);
    bool offLine = false;
    Tweens::ShakePosition(t, 1.0f, 1.0f, 10, 0).OnUpdate([&] {
        Vector3 p = t.position();
        // Close to the start the offset is too short to give a reliable direction, so such points
        // are left out.
        if (math::Magnitude(p) < 1e-3f) return;
        // The first clear offset fixes the line that the later ones are measured against.
        if (axis == Vector3(0)) axis = math::Normalized(p);
        // With a unit axis, the length of the cross product is the distance of p from the line. It
        // is also 0 for points on the opposite side, so swinging back and forth passes.
        if (math::Magnitude(glm::cross(axis, p)) > 1e-3f) offLine = true;
    });
    e.RunFrames(FramesFor(1.0f), kDt);
    // Without a recorded axis no point would have been checked, and offLine would be false for no
    // reason.
    EXPECT_NE(axis, Vector3(0));
    EXPECT_FALSE(offLine);
    EXPECT_EQ(t.position(), Vector3(0));
}

TEST(TweenShakeTest, TheSameSeedShakesTheSameWay) {
    // Records the position after each step of a shake in an engine of its own. The seed is set
    // before the shake starts, so each random number it draws follows from that seed.
    auto path = [](std::uint32_t seed) {
        Engine e;
        Transform& t = GameObject::Create("s").transform();
        Random::Seed(seed);
        std::vector<Vector3> out;
        Tweens::ShakePosition(t, 0.5f, 1.0f).OnUpdate([&] { out.push_back(t.position()); });
        e.RunFrames(40, kDt);
        return out;
    };
    EXPECT_EQ(path(5), path(5));
    EXPECT_NE(path(5), path(6));
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject& other = GameObject::Create("other");
    Gauge& g = box.AddComponent<Gauge>();
    int completes = 0;
    Tweens::Move(t, {1, 0, 0}, 1).OnComplete([&] { ++completes; });
    Tweens::Scale(t, 2, 1).OnComplete([&] { ++completes; });
    FillTo(g, 1, 1).OnComplete([&] { ++completes; });
    Tween others = Tweens::Move(other.transform(), {1, 0, 0}, 1);
    e.RunFrames(5, kDt);

    // Killing by transform leaves out the gauge's fill, since that tween has the component as its
    // target. Killing by object further down includes it.
    EXPECT_EQ(Tweens::Kill(t, true), 2);  // the transform's two, completed
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(t.position(), Vector3(1, 0, 0));
    EXPECT_EQ(t.localScale(), Vector3(2));
    EXPECT_TRUE(Tweens::IsTweening(box));  // the gauge's fill is the object's too
    // Kills without completing, so one tween is counted but completes stays at 2.
    EXPECT_EQ(Tweens::Kill(box), 1);
    EXPECT_FALSE(Tweens::IsTweening(box));
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(others.IsActive());
}

}  // namespace

// Cores and drivers live on the routine frames' free lists: finished tweens give them back, and a
// kept handle keeps its core (and reads it) until it goes.
TEST_F(TweenTest, FinishedTweensGiveTheirStorageBackAndAKeptHandleStaysReadable) {
    GameObject& o = GameObject::Create("mover");
    // The baseline is taken with the object already there, so the difference later on comes from
    // the tweens alone.
    const std::size_t before = routine_frames::Live();
    for (int round = 0; round < 3; ++round) {
        // The returned handles are dropped at once, so the tweens run with no handle held and
        // nothing keeps their storage once they are done.
        for (int i = 0; i < 20; ++i) Tweens::Move(o.transform(), Vector3(static_cast<float>(i)), 0.1f);
        e.RunFrames(FramesFor(0.1f) + 1);
    }
    EXPECT_EQ(routine_frames::Live(), before);
    // This handle is still held after the tween has ended, so IsActive below must read a core that
    // has not been given back.
    Tween kept = Tweens::Scale(o.transform(), 2.0f, 0.1f);
    e.RunFrames(FramesFor(0.1f) + 1);
    EXPECT_FALSE(kept.IsActive());
    ExpectNear(o.transform().localScale(), Vector3(2));
}
