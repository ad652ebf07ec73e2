/*
 * Decides which proxies may meet, and after a step turns Bullet's contact manifolds into enter and
 * exit callbacks on components. The broadphase filter answers from two packed words per proxy
 * where it can, and from the body records otherwise. For events, FindEvents has CollectHits sort
 * the contacts by collider pair, then compares the pairs with the `touching` and `inside` lists
 * kept from its last run and queues the differences, which Dispatch sends. ForgetCollider may cut
 * in at any point, even from within a callback, and takes a leaving collider out of the lists and
 * queues.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <cassert>
#include <iterator>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// Searches the list of `a` alone. The answer is independent of argument order only while both
// bodies of an ignored pair list each other.
bool PhysicsWorld::Impl::JointIgnored(const BodyRec* a, const BodyRec* b) const {
    return std::find(a->unpaired.begin(), a->unpaired.end(), b) != a->unpaired.end();
}

bool PhysicsWorld::Impl::ShouldPair(const Proxy& a, const Proxy& b) const {
    // Two proxies without bodies are both static. Testing this first also keeps the next line from
    // taking two null bodies for one shared body.
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    // Only the row of a's layer is read, so the collide matrix has to be symmetric for (a, b) and
    // (b, a) to agree.
    if (!(collide[a.layer & 31] & static_cast<std::uint32_t>(LayerBit(b.layer)))) return false;
    // Jointed neighbours always overlap: they are turned away first, from the body records alone.
    if (a.body && b.body && JointIgnored(a.body, b.body)) return false;
    // Comes before the trigger test, so a body with detectCollisions off meets no triggers either.
    if (a.body && !a.body->proxy.detectCollisions) return false;
    if (b.body && !b.body->proxy.detectCollisions) return false;
    // A trigger on either side is enough: a kinematic body pairs with a static trigger, but not
    // with a static wall.
    bool trigger = a.kind == ProxyKind::Trigger || b.kind == ProxyKind::Trigger;
    if (!trigger) {
        // Contacts need a simulated body on one side; kinematic and static ones only meet triggers.
        bool dynA = a.body && a.kind == ProxyKind::Body && !a.body->proxy.kinematic;
        bool dynB = b.body && b.kind == ProxyKind::Body && !b.body->proxy.kinematic;
        if (!dynA && !dynB) return false;
    }
    return true;
}

// Packs what ShouldPair reads from a proxy and its body into two words. Any change to the kind,
// layer, body flags, slot, family or unpaired slots makes the words held by Bullet stale until
// they are written again.
FilterWords PhysicsWorld::Impl::WordsOf(const Proxy& p) const {
    FilterWords w;
    w.group = FilterWords::kOurs | static_cast<std::uint32_t>(p.kind) |
              static_cast<std::uint32_t>(p.layer & 31) << FilterWords::kLayerShift;
    w.mask = FilterWords::kOurs;
    const BodyRec* body = p.body;
    if (!body) {
        // Pairs wants kDetects on both sides, while ShouldPair asks only the bodies. Setting it
        // here leaves the decision to the other side.
        w.group |= FilterWords::kDetects;
        return w;
    }
    w.group |= FilterWords::kHasBody;
    if (p.kind == ProxyKind::Body && !body->proxy.kinematic) w.group |= FilterWords::kSimulated;
    if (body->proxy.detectCollisions) w.group |= FilterWords::kDetects;
    if (body->sweepsBodies) w.group |= FilterWords::kSweepsBodies;
    if (body->familySlow) w.group |= FilterWords::kSlow;
    // The family number does not fit beside the slot, so it is split: its low part goes in the
    // group word, and the part from bit 15 up goes in the mask word from bit 16.
    w.group |= static_cast<std::uint32_t>(body->slot) << FilterWords::kSlotShift |
               (body->family & FilterWords::kFamilyHalf) << FilterWords::kFamilyShift;
    w.mask |= body->unpairedSlots | (body->family >> 15 & FilterWords::kFamilyHalf) << 16;
    return w;
}

// ShouldPair in the words' terms, for families small enough to have slots.
bool PhysicsWorld::Impl::Pairs(const FilterWords& a, const FilterWords& b) const {
    // A flag in `either` is set on at least one side, a flag in `both` on the two of them; each
    // test below picks the one it needs.
    const std::uint32_t either = a.group | b.group, both = a.group & b.group;
    if (!(either & FilterWords::kHasBody)) return false;
    // Slots tell bodies apart only within one family, so slots are compared only when both sides
    // have a body and the families match.
    const bool kin = (both & FilterWords::kHasBody) && a.family() == b.family();
    if (kin && a.slot() == b.slot()) return false;  // one body
    if (!(collide[a.layer()] & static_cast<std::uint32_t>(LayerBit(b.layer())))) return false;
    if (kin && a.passes(b.slot())) return false;  // jointed neighbours
    if (!(both & FilterWords::kDetects)) return false;
    const int trigger = static_cast<int>(ProxyKind::Trigger);
    if (a.kind() == trigger || b.kind() == trigger) return true;
    // With no trigger involved, one simulated side is enough, as in ShouldPair.
    return either & FilterWords::kSimulated;
}

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const FilterWords a = WordsOf(*p0), b = WordsOf(*p1);
    if (!a.ours() || !b.ours()) return false;  // no proxy of ours (a rope)
#ifndef NDEBUG
    // The words must say what the records do: published whenever their inputs change.
    assert(ProxyOf(p0) && ProxyOf(p1));
    assert(impl.WordsOf(*ProxyOf(p0)).group == a.group && impl.WordsOf(*ProxyOf(p0)).mask == a.mask);
    assert(impl.WordsOf(*ProxyOf(p1)).group == b.group && impl.WordsOf(*ProxyOf(p1)).mask == b.mask);
    assert(a.slow() || b.slow() || impl.Pairs(a, b) == impl.ShouldPair(*ProxyOf(p0), *ProxyOf(p1)));
#endif
    // If either side is marked slow, its words cannot settle the question and the records are
    // read. Otherwise the words alone decide, without touching a record.
    if (a.slow() || b.slow() ? !impl.ShouldPair(*ProxyOf(p0), *ProxyOf(p1)) : !impl.Pairs(a, b)) return false;
    // A sweep asks with its own body second (Bullet's not-me callback).
    return !impl.world.sweeping() || SweepMeets(b, a);
}

void PhysicsWorld::Impl::AddToWorld(btCollisionObject& o, const Proxy& p) {
    // Bullet stores group and mask in the broadphase proxy it makes on adding, and the filter
    // reads them from there. The proxy's kind, layer and body must therefore be filled in before
    // this call.
    const FilterWords w = WordsOf(p);
    if (auto* rigid = btRigidBody::upcast(&o))
        world.addRigidBody(rigid, static_cast<int>(w.group), static_cast<int>(w.mask));
    else
        world.addCollisionObject(&o, static_cast<int>(w.group), static_cast<int>(w.mask));
}

// `from` only moves forward, so lookups must come in ascending order. In a list of pairs 2, 5, 9,
// looking up 5 stops at index 1 and finds it; 7 then stops at index 2 and fails; asking for 5
// again would now miss it.
bool PhysicsWorld::Impl::Contains(const std::vector<Pair>& sorted, std::size_t& from, const Pair& p) {
    while (from < sorted.size() && sorted[from] < p) ++from;
    return from < sorted.size() && sorted[from] == p;
}

// The hits keep pointers to the manifolds, so they must be used before the dispatcher changes or
// frees those.
void PhysicsWorld::Impl::CollectHits() {
    hits.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        // Bullet keeps a manifold for overlapping bounds even when the shapes have no contact
        // point.
        if (count == 0) continue;
        Proxy* p0 = ProxyOf(m->getBody0());
        Proxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        assert(ContactCurrent(*p0) && ContactCurrent(*p1));
        bool trigger = p0->kind == ProxyKind::Trigger || p1->kind == ProxyKind::Trigger;
        if (!p0->compound && !p1->compound) {
            // One collider on each side: the whole manifold is one pair, named by the proxies alone.
            ColliderRec* c0 = p0->collider;
            ColliderRec* c1 = p1->collider;
            if (!c0 || !c1 || c0 == c1) continue;
            bool counts = false;
            for (int k = 0; k < count && !counts; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                // A solid point counts when near enough or when the solver pushed on it: 0.0005
                // apart counts, 0.004 apart without impulse does not.
                counts = trigger ? pt.getDistance() <= 0
                                 : pt.getDistance() <= kTouchSlop || pt.getAppliedImpulse() > 0;
            }
            // A trigger hit without overlap is dropped, but a solid hit that does not count is
            // still recorded: FindEvents uses it to keep an existing touch alive.
            if (trigger && !counts) continue;
            // The lower id always becomes `a`, so a pair has one key whichever way Bullet orders
            // the bodies. With ids 7 and 3, swap is true, `a` is the collider with id 3, and
            // aIsBody0 is false.
            const bool swap = p0->colliderId > p1->colliderId;
            hits.push_back({swap ? c1 : c0, swap ? c0 : c1, swap ? p1->colliderId : p0->colliderId,
                            swap ? p0->colliderId : p1->colliderId, m, -1, !swap, trigger, counts, hits.size()});
            continue;
        }
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // In a compound each point may belong to another child collider, so one manifold can
            // yield hits for several pairs, each naming a single point.
            ColliderRec* c0 = ColliderFor(*p0, pt.m_index0);
            ColliderRec* c1 = ColliderFor(*p1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool counts = trigger ? pt.getDistance() <= 0
                                  : pt.getDistance() <= kTouchSlop || pt.getAppliedImpulse() > 0;
            if (trigger && !counts) continue;
            const bool swap = c0->id > c1->id;
            hits.push_back({swap ? c1 : c0, swap ? c0 : c1, swap ? c1->id : c0->id, swap ? c0->id : c1->id, m, k, !swap,
                            trigger, counts, hits.size()});
        }
    }
    // Puts all hits of a pair side by side, as FindEvents expects. std::sort is not stable, so
    // `seq` settles ties and keeps the contact order repeatable.
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        if (x.ida != y.ida) return x.ida < y.ida;
        if (x.idb != y.idb) return x.idb < y.idb;
        return x.seq < y.seq;
    });
}

// Describes the hits in [from, to), which must all belong to this pair, as `self` sees them.
// FindEvents calls it twice, with the roles exchanged.
Collision PhysicsWorld::Impl::MakeCollision(const ColliderRec& self, const ColliderRec& other, bool selfIsA, std::size_t from,
                        std::size_t to) const {
    Collision c;
    Rigidbody* otherBody = other.body ? other.body->rigidbody : nullptr;
    c.collider = other.collider;
    c.rigidbody = otherBody;
    GameObject& go = otherBody ? otherBody->gameObject() : other.collider->gameObject();
    c.gameObject = &go;
    c.transform = &go.transform();
    // A side without a body counts as at rest: self moving at (0, -3, 0) onto a static floor gives
    // a relative velocity of (0, 3, 0).
    btVector3 vSelf = self.body ? self.body->preStepVelocity : btVector3(0, 0, 0);
    btVector3 vOther = other.body ? other.body->preStepVelocity : btVector3(0, 0, 0);
    c.relativeVelocity = FromBt(vOther - vSelf);
    btVector3 impulse(0, 0, 0);
    for (std::size_t i = from; i < to; ++i) {
        const Hit& h = hits[i];
        // A point of -1 stands for the whole manifold; a point of 2 gives the range [2, 3), just
        // that one.
        int first = h.point < 0 ? 0 : h.point;
        int last = h.point < 0 ? h.manifold->getNumContacts() : h.point + 1;
        for (int k = first; k < last; ++k) {
            const btManifoldPoint& pt = h.manifold->getContactPoint(k);
            // True also when self is `b` and `a` is body 1, since both flags are then false.
            // Bullet's normal points from body 1 towards body 0, so it is negated when self is
            // body 1 and ends up pointing towards self.
            bool selfIsBody0 = h.aIsBody0 == selfIsA;
            btVector3 n = selfIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBt(n);
            cp.separation = pt.getDistance();
            cp.thisCollider = self.collider;
            cp.otherCollider = other.collider;
            c.contacts.push_back(cp);
            // Sums the normal impulses only; friction is not part of the result.
            impulse += n * pt.getAppliedImpulse();
        }
    }
    c.contactCount = static_cast<int>(c.contacts.size());
    c.impulse = FromBt(impulse);
    return c;
}

void PhysicsWorld::Impl::FindEvents() {
    CollectHits();
    // Events not yet dispatched are lost here, so Dispatch has to run between two calls.
    events.clear();
    touchingNext.clear();
    insideNext.clear();
    // Hits are sorted by pair, like the pair lists: each list is looked up in one pass.
    std::size_t atInside = 0, atTouching = 0;
    for (std::size_t i = 0; i < hits.size();) {
        // [i, j) becomes the run of hits that share one pair; `counts` is true if any of them
        // counts.
        std::size_t j = i;
        bool counts = false;
        while (j < hits.size() && hits[j].a == hits[i].a && hits[j].b == hits[i].b) counts |= hits[j++].counts;
        Pair p{hits[i].a, hits[i].b, hits[i].ida, hits[i].idb};
        if (hits[i].trigger) {
            insideNext.push_back(p);
            // No test of `counts` is needed, because CollectHits keeps only trigger hits that
            // overlap.
            if (!Contains(inside, atInside, p)) events.push_back({EventKind::TriggerEnter, p, {}, {}});
        } else {
            bool was = Contains(touching, atTouching, p);
            // Starting a touch takes a point that counts, but any point keeps it going. A pair at
            // 0.0005 enters; at 0.004 a step later it stays in the list, so coming back to 0.0005
            // sends no second enter. Once it has no points it drops out without an event.
            if (was || counts) touchingNext.push_back(p);
            if (!was && counts)
                events.push_back({EventKind::CollisionEnter, p, MakeCollision(*p.a, *p.b, true, i, j),
                                  MakeCollision(*p.b, *p.a, false, i, j)});
        }
        i = j;
    }
    // `inside` was built in sorted order by an earlier run, so it too can be checked against the
    // new list in one forward pass.
    std::size_t atNext = 0;
    for (const Pair& p : inside)
        if (!Contains(insideNext, atNext, p)) events.push_back({EventKind::TriggerExit, p, {}, {}});
    touching.swap(touchingNext);
    inside.swap(insideNext);
}

// Calls `call` on the active components of the collider's object, then on those of its body's
// object.
template <class F>
void PhysicsWorld::Impl::SendTo(const ColliderRec& r, F&& call) {
    GameObject* objects[2] = {&r.collider->gameObject(), nullptr};
    // Skipped when both are the same object, or its components would hear the event twice.
    if (r.body && &r.body->rigidbody->gameObject() != objects[0]) objects[1] = &r.body->rigidbody->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        // The components as they are now (a callback may add some), on the stack when they fit.
        Component* inlineList[16];
        std::vector<Component*> spill;
        const std::size_t n = go->components().size();
        Component** list = inlineList;
        if (n > std::size(inlineList)) {
            spill.resize(n);
            list = spill.data();
        }
        for (std::size_t i = 0; i < n; ++i) list[i] = go->components()[i].get();
        // Asked right before each call, since an earlier callback may have disabled or destroyed a
        // later component. Components added meanwhile are not in the list and are not called.
        for (std::size_t i = 0; i < n; ++i)
            if (list[i]->IsAlive() && list[i]->isActiveAndEnabled()) call(*list[i]);
    }
}

void PhysicsWorld::Impl::Dispatch() {
    // Callbacks may add or remove colliders; the event list is ours alone, and each event
    // checks that both colliders are still in the world.
    // A collider removed by a callback (its record freed) voids its later events: ForgetCollider
    // clears their pointers in `dispatching`, so no event reads a freed record.
    std::vector<Event>& list = dispatching;
    list.clear();
    list.swap(events);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Event& e = list[i];
        ColliderRec* a = e.pair.a;
        ColliderRec* b = e.pair.b;
        if (!a || !b) continue;
        Ref<Collider> ca(a->collider), cb(b->collider);
        // Comparing record() also rules out a collider that still exists but no longer owns the
        // record this event was made for.
        auto live = [&] { return ca && cb && ca->record() == a && cb->record() == b; };
        if (!live()) continue;
        switch (e.kind) {
            case EventKind::CollisionEnter:
                SendTo(*a, [&](Component& c) { if (live()) c.OnCollisionEnter(e.forA); });
                // SendTo reads the record before any component is called, so the check inside the
                // lambda would come too late for `b`.
                if (live()) SendTo(*b, [&](Component& c) { if (live()) c.OnCollisionEnter(e.forB); });
                break;
            case EventKind::TriggerEnter:
                SendTo(*a, [&](Component& c) { if (live()) c.OnTriggerEnter(*cb); });
                if (live()) SendTo(*b, [&](Component& c) { if (live()) c.OnTriggerEnter(*ca); });
                break;
            case EventKind::TriggerExit:
                SendTo(*a, [&](Component& c) { if (live()) c.OnTriggerExit(*cb); });
                if (live()) SendTo(*b, [&](Component& c) { if (live()) c.OnTriggerExit(*ca); });
                break;
        }
    }
    list.clear();
    // If callbacks led to new events, the lists stay as they are: a swap would move those into
    // `dispatching`, which the next Dispatch clears.
    if (events.empty()) events.swap(list);  // keep the capacity
}

void PhysicsWorld::Impl::ForgetCollider(ColliderRec& r) {
    auto involves = [&](const Pair& p) { return p.a == &r || p.b == &r; };
    // Events are voided in place rather than erased, because Dispatch may be walking `dispatching`
    // by index further up the call stack.
    for (std::vector<Event>* queue : {&events, &dispatching})
        for (Event& e : *queue)
            if (involves(e.pair)) e.pair.a = e.pair.b = nullptr;
    // Touches end without a callback. remove_if keeps the remaining pairs in order, which Contains
    // depends on.
    touching.erase(std::remove_if(touching.begin(), touching.end(), involves), touching.end());
    // Who it was inside of, on the stack (exits may end more colliders, and come back here).
    ColliderRec* nearby[16];
    std::vector<ColliderRec*> more;
    // With 20 partners, the first 16 go into `nearby` and the last 4 into `more`.
    std::size_t count = 0;
    for (const Pair& p : inside)
        if (involves(p)) {
            ColliderRec* o = p.a == &r ? p.b : p.a;
            if (count < std::size(nearby))
                nearby[count++] = o;
            else
                more.push_back(o);
        }
    auto others = [&](auto&& visit) {
        for (std::size_t i = 0; i < count; ++i) visit(nearby[i]);
        for (ColliderRec* o : more) visit(o);
    };
    // Done before any callback runs: if an exit callback ends a partner too, the nested call no
    // longer finds this pair and does not send its exit twice.
    inside.erase(std::remove_if(inside.begin(), inside.end(), involves), inside.end());
    Ref<Collider> self(r.collider);
    others([&](ColliderRec* o) {
        Ref<Collider> other(o->collider);
        auto live = [&] { return self && other && other->record() == o; };
        if (!live()) return;
        SendTo(*o, [&](Component& c) {
            if (live()) c.OnTriggerExit(*r.collider);
        });
        // The partner's callbacks may have ended either collider, so this is checked again before
        // r's own side hears the exit.
        if (!live()) return;
        SendTo(r, [&](Component& c) {
            if (live()) c.OnTriggerExit(*other);
        });
    });
}

}  // namespace engine
