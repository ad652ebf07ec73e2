// The engine calls only the per-frame callbacks a class overrides: every override is still called,
// whether public, private or added by a derived class, on clones too.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace {

struct Counts {
    int update = 0, fixed = 0, late = 0;
};

struct Plain : engine::Behaviour<Plain> {
    Counts* counts = nullptr;
};

struct Hidden : engine::Behaviour<Hidden> {
    Counts* counts = nullptr;

private:
    void Update() override { ++counts->update; }
    void LateUpdate() override { ++counts->late; }
};

struct Base : engine::Behaviour<Base> {
    Counts* counts = nullptr;
    void Update() override { ++counts->update; }
};

struct Derived : engine::Behaviour<Derived, Base> {
    void FixedUpdate() override { ++counts->fixed; }
};

TEST(EngineHooksTest, EveryOverrideIsCalledAndClonesKeepTheirs) {
    EXPECT_EQ(engine::Component::HooksOf<Plain>(), 0);
    EXPECT_EQ(engine::Component::HooksOf<Hidden>(), engine::Component::kUpdateHook | engine::Component::kLateUpdateHook);  // private ones count
    EXPECT_EQ(engine::Component::HooksOf<Derived>(), engine::Component::kUpdateHook | engine::Component::kFixedUpdateHook);

    engine::Engine e;
    Counts hidden, derived, cloned;
    engine::GameObject& a = engine::GameObject::Create("A");
    a.AddComponent<Plain>();
    a.AddComponent<Hidden>().counts = &hidden;
    engine::GameObject& b = engine::GameObject::Create("B");
    b.AddComponent<Derived>().counts = &derived;
    engine::GameObject& copy = engine::Instantiate(b);
    copy.GetComponent<Derived>()->counts = &cloned;
    e.RunFrames(3, 0.02f);
    EXPECT_EQ(hidden.update, 3);
    EXPECT_EQ(hidden.late, 3);
    EXPECT_EQ(derived.update, 3);
    EXPECT_GE(derived.fixed, 2);
    EXPECT_EQ(cloned.update, 3);
    EXPECT_EQ(cloned.fixed, derived.fixed);
}

}  // namespace
