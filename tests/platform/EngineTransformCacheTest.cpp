// Cached world transforms: after any mix of moves, turns, scales, reparenting, destruction and moves
// that keep a transform below in place, every transform's world values equal the ones computed
// afresh from the parent chain, to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace {

using engine::GameObject;
using engine::Matrix4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The world values straight from the local values up the chain, caching nothing.
Matrix4 FreshMatrix(const Transform& t) {
    Matrix4 local = glm::translate(Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(Matrix4(1), t.localScale());
    return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}

// Rotation and scale compose from the root down, each level onto its parent's world value.
Quaternion FreshRotation(const Transform& t) {
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

Vector3 FreshScale(const Transform& t) {
    return t.parent() ? FreshScale(*t.parent()) * t.localScale() : t.localScale();
}

bool FreshSkewFree(const Transform& t) {
    return !t.parent() || Transform::SkewFreeBelow(FreshSkewFree(*t.parent()), FreshScale(*t.parent()), t.localRotation());
}

void ExpectFresh(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects) {
        if (!o) continue;
        const Transform& t = o->transform();
        SCOPED_TRACE(o->name());
        Matrix4 m = FreshMatrix(t);
        EXPECT_EQ(t.localToWorldMatrix(), m);
        EXPECT_EQ(t.position(), Vector3(m[3]));
        EXPECT_EQ(t.rotation(), FreshRotation(t));
        EXPECT_EQ(t.lossyScale(), FreshScale(t));
        const Matrix4 inverse = t.worldToLocalMatrix();
        EXPECT_EQ(inverse, Transform::InverseWorld(m, FreshSkewFree(t)));
        // Whichever way it was inverted, it is the inverse: a skewed matrix taken for an unskewed
        // one would be far off.
        const Matrix4 general = glm::inverse(m);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(inverse[c][r], general[c][r], 1e-4f * (1 + std::abs(general[c][r])));
    }
}

float Any(float lo, float hi) { return engine::Random::Range(lo, hi); }
Vector3 AnyVector(float r) { return {Any(-r, r), Any(-r, r), Any(-r, r)}; }

TEST(EngineTransformCacheTest, EveryCachedValueMatchesAFreshOneThroughMovesReparentingAndDestruction) {
    engine::Engine e;
    engine::Random::Seed(3);
    // A tree three to four deep, every node read once so that every cache starts filled.
    std::vector<GameObject*> objects;
    for (int i = 0; i < 24; ++i) {
        Transform* parent = i == 0 ? nullptr : &objects[static_cast<std::size_t>(engine::Random::Range(0, i))]->transform();
        GameObject& o = GameObject::Create("node" + std::to_string(i), parent);
        o.transform().SetLocalPosition(AnyVector(3));
        o.transform().SetLocalEulerAngles(AnyVector(180));
        objects.push_back(&o);
    }
    ExpectFresh(objects);

    for (int round = 0; round < 300; ++round) {
        GameObject* o = objects[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(objects.size())))];
        if (!o) continue;
        Transform& t = o->transform();
        switch (engine::Random::Range(0, 8)) {
            case 0: t.SetLocalPosition(AnyVector(3)); break;
            case 1: t.SetPosition(AnyVector(5)); break;
            case 2: t.SetRotation(engine::math::Euler(AnyVector(180))); break;
            case 3: t.SetLocalScale(Vector3(Any(0.5f, 2), Any(0.5f, 2), Any(0.5f, 2))); break;
            case 4: t.SetLocalPosition(t.localPosition()); break;  // a write that changes nothing
            case 5: {
                GameObject* to = objects[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(objects.size())))];
                t.SetParent(to ? &to->transform() : nullptr, engine::Random::Range(0, 2) == 0);
                break;
            }
            case 6:
                if (round % 2 == 0) {
                    t.SetParent(nullptr);
                } else {
                    // A move that keeps a transform below in place (itself when it has no children).
                    Transform* k = &t;
                    for (int down = engine::Random::Range(1, 4); down > 0 && k->childCount() > 0; --down)
                        k = k->GetChild(engine::Random::Range(0, k->childCount()));
                    const Vector3 at = k->position();
                    t.SetPositionKeeping(AnyVector(5), *k);
                    if (k != &t) {
                        EXPECT_LT(glm::distance(k->position(), at), 1e-4f);
                    }
                    ExpectFresh(objects);
                }
                break;
            case 7:
                if (round % 10 == 0) {
                    // Destroyed with its subtree at the end of the frame; survivors stay right.
                    for (GameObject*& x : objects)
                        if (x && x != o && x->transform().IsChildOf(t)) x = nullptr;
                    for (GameObject*& x : objects)
                        if (x == o) x = nullptr;
                    engine::Destroy(*o);
                    e.Frame(1 / 60.0f);
                }
                break;
        }
        // Reads in between, sometimes only of a part of the tree, so stale caches would show.
        if (round % 3 == 0) ExpectFresh(objects);
    }
    ExpectFresh(objects);
}

// More clean children than a transform keeps beside its flags, and a level wider than a marking
// queues at once: moves, reparenting out of the middle of the lists and turns keep every cache right.
TEST(EngineTransformCacheTest, AWideTreeStaysRightWhenItsRootMovesAndChildrenLeave) {
    engine::Engine e;
    engine::Random::Seed(5);
    std::vector<GameObject*> objects{&GameObject::Create("root")};
    for (int i = 0; i < 150; ++i) {
        GameObject& child = GameObject::Create("child", &objects[0]->transform());
        child.transform().SetLocalPosition(AnyVector(3));
        GameObject& leaf = GameObject::Create("leaf", &child.transform());
        leaf.transform().SetLocalEulerAngles(AnyVector(180));
        objects.push_back(&child);
        objects.push_back(&leaf);
    }
    ExpectFresh(objects);
    objects[0]->transform().SetLocalPosition(AnyVector(5));
    ExpectFresh(objects);
    for (std::size_t i = 1; i < objects.size(); i += 6) objects[i]->transform().SetParent(&objects[i + 2]->transform());
    objects[0]->transform().SetLocalEulerAngles(AnyVector(180));
    ExpectFresh(objects);
}

TEST(EngineTransformCacheTest, VersionsChangeWithEveryRealChangeOnTheChainAndNotOnEqualWrites) {
    engine::Engine e;
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    GameObject& other = GameObject::Create("other");
    std::uint64_t v = child.transform().version();
    child.transform().SetLocalPosition(child.transform().localPosition());
    root.transform().SetPosition(root.transform().position());
    EXPECT_EQ(child.transform().version(), v);
    root.transform().SetLocalPosition({0, 1, 0});
    EXPECT_GT(child.transform().version(), v);
    v = child.transform().version();
    child.transform().SetParent(&other.transform());
    EXPECT_GT(child.transform().version(), v);
    EXPECT_EQ(child.transform().position(), Vector3(0, 1, 0));  // kept its world place
}

// A root dragged after its ragdoll: the kept transform stays where it was; when its recomputed
// values match its cached ones to the bit (a root that only moves), neither it nor anything below it
// changes stamp, while the root and the other branches do. Rounding that moves it by a bit marks it.
TEST(EngineTransformCacheTest, AMoveKeepingATransformBelowLeavesItAndItsSubtreeAloneWhenItStaysPut) {
    struct Case {
        const char* name;
        Vector3 rootEuler;
        Vector3 to;
    };
    for (const Case& c : {Case{"moving only", {0, 0, 0}, {0.5f, -0.25f, 2}},
                          Case{"turned root", {10, 35, -20}, {0.31f, -0.77f, 1.9f}},
                          Case{"far away", {0, 90, 0}, {1e4f, 3, -1e4f}}}) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        GameObject& root = GameObject::Create("root");
        GameObject& middle = GameObject::Create("middle", &root.transform());
        GameObject& kept = GameObject::Create("kept", &middle.transform());
        GameObject& below = GameObject::Create("below", &kept.transform());
        GameObject& other = GameObject::Create("other", &middle.transform());
        root.transform().SetLocalEulerAngles(c.rootEuler);
        middle.transform().SetLocalPosition({0, 0.1f, 0});
        kept.transform().SetLocalPosition({0.2f, 0.9f, 0.1f});
        kept.transform().SetLocalEulerAngles({5, 0, 40});
        below.transform().SetLocalPosition({0, 0.3f, 0});
        const std::vector<GameObject*> all{&root, &middle, &kept, &below, &other};
        ExpectFresh(all);
        const Vector3 at = kept.transform().position();
        const Matrix4 belowWorld = below.transform().localToWorldMatrix();
        const std::uint64_t keptVersion = kept.transform().version(), belowVersion = below.transform().version();
        const std::uint64_t otherVersion = other.transform().version();

        root.transform().SetPositionKeeping(c.to, kept.transform());
        EXPECT_EQ(root.transform().position(), c.to);
        EXPECT_GT(other.transform().version(), otherVersion);
        // Rounding through the chain is relative to the largest position on it.
        EXPECT_NEAR(glm::distance(kept.transform().position(), at), 0, 1e-6f * (1 + glm::length(at) + glm::length(c.to)));
        if (kept.transform().position() == at) {
            EXPECT_EQ(kept.transform().version(), keptVersion);
            EXPECT_EQ(below.transform().version(), belowVersion);
            EXPECT_EQ(below.transform().localToWorldMatrix(), belowWorld);
        } else {
            EXPECT_GT(kept.transform().version(), keptVersion);
            EXPECT_GT(below.transform().version(), belowVersion);
        }
        ExpectFresh(all);
    }
}

}  // namespace
