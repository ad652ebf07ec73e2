// The engine calls only the per-frame callbacks a class overrides: every override is still called,
// whether public, private or added by a derived class, on clones too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Per-frame passes walk only the classes with that callback, in the order the components came
// (clones after their originals), skipping destroyed ones and waiting for the Start of new ones.
TEST(EngineHooksTest, PassesKeepTheOrderComponentsCameIn) {
    struct Logger : engine::Behaviour<Logger> {
        std::vector<std::string>* log = nullptr;
        std::string label;
        void Update() override {
            log->push_back(label);
            if (label == "b") {  // added during the pass: first updated in the next frame
                auto& late = gameObject().AddComponent<Logger>();
                late.log = log;
                late.label = "b+";
                label = "b'";
            }
        }
    };
    engine::Engine e;
    std::vector<std::string> log;
    auto add = [&](engine::GameObject& o, const char* label) {
        o.AddComponent<Plain>();  // no callbacks: never visited
        auto& l = o.AddComponent<Logger>();
        l.log = &log;
        l.label = label;
        return &l;
    };
    engine::GameObject& one = engine::GameObject::Create("One");
    add(one, "a");
    engine::GameObject& two = engine::GameObject::Create("Two");
    Logger* b = add(two, "b");
    add(one, "c");
    engine::Instantiate(one).GetComponents<Logger>()[1]->label = "c2";
    e.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a", "c2"}));
    log.clear();
    engine::Destroy(*b);
    e.Frame(0.02f);  // destroyed at the end of this frame
    e.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b'", "c", "a", "c2", "b+", "a", "c", "a", "c2", "b+"}));
}

// Lookups by type answer what dynamic_cast answers: a base finds derived classes, a derived class
// never finds its base, an interface beside Component finds its implementers (whatever the layout),
// and a repeated lookup gives the same answer as the first.
struct Marked {
    virtual ~Marked() = default;
    int mark = 7;
};
struct MarkedBase : Marked, engine::Behaviour<MarkedBase> {};  // Component is not at offset 0
struct MarkedDerived : engine::Behaviour<MarkedDerived, MarkedBase> {};

TEST(EngineLookupTest, TypeLookupsFindWhatDynamicCastFinds) {
    engine::Engine e;
    engine::GameObject& o = engine::GameObject::Create("O");
    Plain& plain = o.AddComponent<Plain>();
    Derived& derived = o.AddComponent<Derived>();
    Base& base = o.AddComponent<Base>();
    MarkedDerived& marked = o.AddComponent<MarkedDerived>();
    engine::GameObject& only = engine::GameObject::Create("OnlyBase");
    Base& lone = only.AddComponent<Base>();
    engine::GameObject& off = engine::GameObject::Create("Inactive");
    off.AddComponent<Derived>();
    off.SetActive(false);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(o.GetComponent<Plain>(), &plain);
        EXPECT_EQ(o.GetComponent<Base>(), static_cast<Base*>(&derived));  // the first that is one
        EXPECT_EQ(o.GetComponents<Base>(), (std::vector<Base*>{&derived, &base}));
        EXPECT_EQ(only.GetComponent<Derived>(), nullptr);
        EXPECT_EQ(o.GetComponent<engine::Component>(), &plain);
        EXPECT_EQ(o.GetComponent<MarkedBase>(), static_cast<MarkedBase*>(&marked));
        ASSERT_EQ(o.GetComponent<Marked>(), static_cast<Marked*>(&marked));
        EXPECT_EQ(o.GetComponent<Marked>()->mark, 7);
        EXPECT_EQ(only.GetComponent<Marked>(), nullptr);
        EXPECT_EQ(engine::FindObjectsOfType<Base>(), (std::vector<Base*>{&derived, &base, &lone}));
        EXPECT_EQ(engine::FindObjectsOfType<Derived>(true).size(), 2u);  // the inactive one too
        EXPECT_EQ(engine::FindObjectOfType<Marked>(), static_cast<Marked*>(&marked));
    }
}
