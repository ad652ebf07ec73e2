// The object pool: free copies first (least recently used), the oldest copy when every one is out
// (said once), dead copies skipped; and the routine frame store the scheduler starts routines in.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/Routine.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

struct Waits : Behaviour<Waits> {
    int done = 0;
    Routine Twice() {
        co_await NextFrame();
        co_await NextFrame();
        ++done;
    }
};

}  // namespace

TEST(ObjectPool, HandsOutFreeCopiesThenTheOldestAndSaysSoOnce) {
    Engine e;
    support::LogCapture log;
    GameObject& original = e.CreateTemplate("Spark");
    GameObject& holder = GameObject::Create("Holder");
    ObjectPool pool("Spark pool");
    int prepared = 0;
    pool.Fill(original, 3, &holder.transform(), [&](GameObject& copy) {
        ++prepared;
        copy.SetActive(false);
    });
    ASSERT_EQ(pool.size(), 3);
    EXPECT_EQ(prepared, 3);
    EXPECT_EQ(holder.transform().children().size(), 3u);

    GameObject* a = pool.Take();
    GameObject* b = pool.Take();
    GameObject* c = pool.Take();
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_FALSE(pool.ranDry());
    EXPECT_EQ(pool.inUse(), 3);

    // Every copy out: the one taken longest ago comes back, then the next oldest; one line says so.
    EXPECT_EQ(pool.Take(), a);
    EXPECT_EQ(pool.Take(), b);
    EXPECT_TRUE(pool.ranDry());
    int lines = 0;
    for (const auto& l : log.lines) lines += l.find("Spark pool: all 3 in use; reusing the oldest") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // A returned copy is free again and goes first; a copy of no pool is refused.
    EXPECT_TRUE(pool.Return(*c));
    EXPECT_EQ(pool.inUse(), 2);
    EXPECT_EQ(pool.Take(), c);
    EXPECT_FALSE(pool.Return(holder));

    // Copies die with their scene: a dead one is skipped, and an empty pool hands out nothing.
    pool.Return(*a);
    Destroy(*a);
    e.RunFrames(1);
    EXPECT_EQ(pool.size(), 2);
    for (int i = 0; i < 4; ++i) {
        GameObject* got = pool.Take();
        EXPECT_TRUE(got == b || got == c);
    }
    Destroy(holder);
    e.RunFrames(1);
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(pool.Take(), nullptr);
}

TEST(RoutineFrames, FinishedRoutinesGiveTheirFramesBack) {
    Engine e;
    auto& w = GameObject::Create("w").AddComponent<Waits>();
    const std::size_t before = routine_frames::Live();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) w.StartRoutine(w.Twice());
        e.RunFrames(3);
    }
    EXPECT_EQ(w.done, 150);
    EXPECT_EQ(routine_frames::Live(), before);
    // Stopped while waiting: the frames come back too.
    for (int i = 0; i < 20; ++i) w.StartRoutine(w.Twice());
    w.StopAllRoutines();
    e.RunFrames(1);
    EXPECT_EQ(routine_frames::Live(), before);
}
