/*
 * Turns joint components into Bullet constraints and keeps those in step with the bodies they tie.
 * Add and JointChanged only record work; BuildJoint later drops the old constraint, measures
 * anchors and frames, and makes a new one. Each JointRec points at its bodies and each body lists
 * its joints, so both sides must be updated together. From those lists come the unpaired lists,
 * then the family numbers and slots, which Publish writes into the broadphase filters to stop
 * jointed bodies colliding.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// The world keeps a raw pointer, so the constraint must leave it before being freed. The links to
// the bodies stay; Unlink clears them.
void PhysicsWorld::Impl::RemoveConstraint(JointRec& j) {
    if (!j.constraint) return;
    if (j.inWorld) world.removeConstraint(j.constraint.get());
    j.inWorld = false;
    j.constraint.reset();
}

// A constraint is in the world exactly while its bodies are, a null b counting as present.
// Comparing with the stored flag makes repeated calls harmless.
void PhysicsWorld::Impl::ConstraintsFollow(BodyRec& body) {
    for (JointRec* j : body.joints) {
        if (!j->constraint) continue;
        const bool in = j->a->inWorld && (!j->b || j->b->inWorld);
        if (in == j->inWorld) continue;
        if (in)
            world.addConstraint(j->constraint.get(), false);
        else
            world.removeConstraint(j->constraint.get());
        j->inWorld = in;
    }
}

// The constraint goes first, so RefreshUnpaired ignores this joint even for a side that still
// lists it.
void PhysicsWorld::Impl::Unlink(JointRec& j) {
    RemoveConstraint(j);
    for (BodyRec* side : {j.a, j.b})
        if (side) {
            EraseValue(side->joints, &j);
            RefreshUnpaired(*side);
        }
    j.a = j.b = nullptr;
}

// Rebuilt from scratch. A joint to the fixed world adds nothing, and two joints between the same
// pair add a duplicate, which Regroup tolerates.
void PhysicsWorld::Impl::RefreshUnpaired(BodyRec& b) {
    b.unpaired.clear();
    for (const JointRec* j : b.joints)
        if (j->constraint && !j->joint->enableCollision() && j->a && j->b)
            b.unpaired.push_back(j->a == &b ? j->b : j->a);
    Regroup(b);
}

std::uint32_t PhysicsWorld::Impl::NextFamily() {
    if (nextFamily >= FilterWords::kFamilyLimit) {
        // Out of numbers (after a billion regroupings): every family is numbered anew.
        nextFamily = 1;
        // Zero marks a body as not yet renumbered, so the second loop starts one regrouping per
        // family. The nested NextFamily calls start again from 1.
        for (auto& b : bodies) b->family = 0;
        for (auto& b : bodies)
            if (b->family == 0) Regroup(*b);
    }
    return nextFamily++;
}

void PhysicsWorld::Impl::Regroup(BodyRec& start) {
    // The bodies reachable from `start` through the unpaired lists, under a new number. Both sides
    // of a changed joint are regrouped, so each part of a family that splits gets its own number.
    const std::uint32_t family = NextFamily();
    // The scratch list is shared, so it is filled only after NextFamily, which may itself run
    // Regroup and overwrite it.
    std::vector<BodyRec*>& members = familyScratch;
    members.clear();
    start.family = family;
    members.push_back(&start);
    // The list grows while it is walked, hence indices instead of iterators. The new number
    // doubles as the visited mark, so cycles end.
    for (std::size_t i = 0; i < members.size(); ++i)
        for (BodyRec* n : members[i]->unpaired)
            if (n->family != family) {
                n->family = family;
                members.push_back(n);
            }
    // A family with more members than slots gets slot 0 throughout, empty masks and the slow flag.
    const bool slow = members.size() > FilterWords::kFamilySlots;
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i]->slot = static_cast<std::uint8_t>(slow ? 0 : i);
        members[i]->familySlow = slow;
    }
    // Masks need every slot assigned beforehand. A chain A-B-C started at A has slots 0, 1, 2 if
    // it fits, giving masks 2, 1|4 = 5 and 2.
    for (BodyRec* m : members) {
        m->unpairedSlots = 0;
        if (!slow)
            for (const BodyRec* n : m->unpaired) m->unpairedSlots |= static_cast<std::uint16_t>(1u << n->slot);
    }
    for (BodyRec* m : members) Publish(*m);
}

void PhysicsWorld::Impl::Publish(BodyRec& b) {
    auto put = [&](btCollisionObject* o, const Proxy& p) {
        btBroadphaseProxy* h = o ? o->getBroadphaseHandle() : nullptr;
        if (!h) return;  // not in the world: the words go in when it joins
        const FilterWords w = WordsOf(p);
        h->m_collisionFilterGroup = static_cast<int>(w.group);
        h->m_collisionFilterMask = static_cast<int>(w.mask);
    };
    put(b.body.get(), b.proxy);
    for (ColliderRec* r : b.triggers) put(r->object.get(), r->proxy);
}

// Bullet filters a pair when it is added to the cache, so bodies already overlapping would keep
// colliding under new filter words until their pairs are removed.
void PhysicsWorld::Impl::ForgetPairs(BodyRec& a, BodyRec& b) {
    // Each body's own object and its trigger objects, walked in place (joints are rebuilt in play).
    auto each = [](BodyRec& x, auto&& f) {
        f(x.body.get());
        for (ColliderRec* r : x.triggers)
            if (r->object) f(r->object.get());
    };
    auto* cache = world.getPairCache();
    each(a, [&](btCollisionObject* oa) {
        each(b, [&](btCollisionObject* ob) {
            if (oa->getBroadphaseHandle() && ob->getBroadphaseHandle())
                cache->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), &dispatcher);
        });
    });
}

// Starts by unlinking, so an early return leaves the record without a constraint and with dirty
// already cleared.
void PhysicsWorld::Impl::BuildJoint(JointRec& j) {
    j.dirty = false;
    Unlink(j);
    Joint& joint = *j.joint;
    if (joint.broken()) return;
    auto found = bodyOf.find(&joint.gameObject());
    if (found == bodyOf.end()) return;  // waits for a Rigidbody on its object
    BodyRec* a = found->second;
    BodyRec* b = nullptr;
    if (Rigidbody* other = joint.connectedBody()) {
        b = other->record();
        if (!b) return;  // the connected body is not in the world yet
        if (b == a) {
            Log::Warn("Joint on ", joint.name(), " is connected to its own body; ignored");
            return;
        }
    }
    // A parked body is built but out of the world: its joint is made now and joins with it.
    if (!(a->inWorld || a->parked) || (b && !(b->inWorld || b->parked))) return;

    const Transform& ta = a->rigidbody->transform();
    Vector3 pa = ta.position();
    Quaternion ra = ta.rotation();
    Vector3 pb(0);
    Quaternion rbq = math::Identity();
    if (b) {
        pb = b->transform->position();
        rbq = b->transform->rotation();
    }
    Vector3 worldAnchor = ta.TransformPoint(joint.anchor());
    // The rest pose is captured on the first build or on request; other rebuilds keep it, so a
    // bent joint does not take its current pose as zero. With b turned 30 degrees and a 50 about
    // one axis, restRelative is 20.
    if (j.reconfigure || !j.configured) {
        j.restRelative = glm::normalize(glm::inverse(rbq) * ra);
        if (joint.autoConfigureConnectedAnchor())
            joint.SetConnectedAnchorFromSetUp(b ? b->transform->InverseTransformPoint(worldAnchor)
                                                : worldAnchor);
        j.configured = true;
        j.reconfigure = false;
    }
    // Only position and rotation are undone, leaving the anchors in world lengths, as Bullet's
    // rigid frames require.
    Vector3 anchorA = glm::inverse(ra) * (worldAnchor - pa);
    Vector3 anchorB = b ? glm::inverse(rbq) * (b->transform->TransformPoint(joint.connectedAnchor()) - pb)
                        : joint.connectedAnchor();

    btRigidBody& bodyA = *a->body;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    auto frames = [&](const Quaternion& basis, btTransform& fa, btTransform& fb) {
        fa = a->frame.inverse() * ToBt(anchorA, basis);
        // Turning the basis by restRelative makes both joint frames coincide in the rest pose,
        // since b's rotation times restRelative equals a's.
        fb = ToBt(anchorB, glm::normalize(j.restRelative * basis));
        if (b) fb = b->frame.inverse() * fb;
    };

    btTypedConstraint* made = nullptr;
    btTransform fa, fb;
    if (auto* cj = dynamic_cast<CharacterJoint*>(&joint)) {
        Vector3 twist, swing;
        JointAxes(joint, cj->swingAxis(), twist, swing);
        float low = cj->lowTwistLimit() * math::kDeg2Rad;
        // Bullet reads a lower limit above the upper as free rotation, so high is raised to low:
        // 20 and -10 become 20 and 20.
        float high = std::max(cj->highTwistLimit(), cj->lowTwistLimit()) * math::kDeg2Rad;
        float s1 = std::fabs(cj->swing1Limit()) * math::kDeg2Rad;
        float s2 = std::fabs(cj->swing2Limit()) * math::kDeg2Rad;
        bool hinge = model == JointModel::ConeTwistAndHinge && std::fabs(cj->swing1Limit()) < kHingeSwingLimit &&
                     std::fabs(cj->swing2Limit()) < kHingeSwingLimit;
        if (model == JointModel::SixDof) {
            Vector3 third = glm::cross(twist, swing);
            frames(BasisFromColumns(twist, swing, third), fa, fb);
            auto* c = new btGeneric6DofSpring2Constraint(bodyA, bodyB, fa, fb, RO_XYZ);
            // Equal linear limits lock translation. The angular limits follow the basis columns:
            // twist on x, then the two swings.
            c->setLinearLowerLimit(btVector3(0, 0, 0));
            c->setLinearUpperLimit(btVector3(0, 0, 0));
            c->setAngularLowerLimit(btVector3(low, -s1, -s2));
            c->setAngularUpperLimit(btVector3(high, s1, s2));
            made = c;
        } else if (hinge) {
            // Bullet's hinge turns about frame z, so twist is the third column; this cross product
            // keeps the basis right-handed.
            Vector3 y = glm::cross(twist, swing);
            frames(BasisFromColumns(swing, y, twist), fa, fb);
            auto* c = new btHingeConstraint(bodyA, bodyB, fa, fb, false);
            c->setLimit(low, high);
            made = c;
        } else {
            // Cone-twist twists symmetrically about frame x: turn the connected frame to the middle.
            Vector3 y = glm::cross(swing, twist);
            Quaternion basis = BasisFromColumns(twist, y, swing);
            // Limits of -20 and 70 degrees give a middle of 25 and a span of 45 to each side. The
            // lambda turns both frames, so fa is then recomputed unturned.
            float mid = 0.5f * (low + high);
            frames(basis * glm::angleAxis(mid, Vector3(1, 0, 0)), fa, fb);
            fa = a->frame.inverse() * ToBt(anchorA, basis);
            auto* c = new btConeTwistConstraint(bodyA, bodyB, fa, fb);
            c->setLimit(std::max(s1, 0.01f), std::max(s2, 0.01f), std::max(0.5f * (high - low), 0.01f));
            made = c;
        }
    } else {
        frames(math::Identity(), fa, fb);
        made = new btFixedConstraint(bodyA, bodyB, fa, fb);
    }
    j.constraint.reset(made);
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    // Both sides must be refreshed after the constraint and both links are set: this pass may
    // reach b, but b's own mask lacks a until its list is rebuilt.
    RefreshUnpaired(*a);
    if (b) {
        b->joints.push_back(&j);
        RefreshUnpaired(*b);
    }
    ApplyBreakThreshold(j);
    j.inWorld = a->inWorld && (!b || b->inWorld);
    if (j.inWorld) world.addConstraint(made, false);
    // Comes after the new filter words are published, or the pair could be added again.
    if (b && !joint.enableCollision()) ForgetPairs(*a, *b);
    if (joint.breakForce() <= 0) j.breakNow = true;
    if (a->inWorld) a->body->activate(true);  // parked ones wait asleep
    if (b && b->inWorld) b->body->activate(true);
}

// A force of 500 with a step of 0.02 gives a threshold of 10. The result depends on stepDt, so it
// holds only for that step length.
void PhysicsWorld::Impl::ApplyBreakThreshold(JointRec& j) {
    if (!j.constraint) return;
    float f = j.joint->breakForce();
    // Bullet breaks on the impulse of one step.
    j.constraint->setBreakingImpulseThreshold(std::isinf(f) ? SIMD_INFINITY : std::max(0.0f, f) * stepDt);
}

// Marking the joint broken before destroying it makes a second call stop early and keeps
// BuildJoint from reviving it.
void PhysicsWorld::Impl::Break(JointRec& j) {
    Unlink(j);
    j.breakNow = false;
    Joint& joint = *j.joint;
    if (joint.broken()) return;
    joint.MarkBroken();
    Destroy(joint);
}

// Bullet disables a constraint whose impulse passes its threshold, so a disabled one means a
// break.
void PhysicsWorld::Impl::CheckBreaks() {
    for (auto& j : joints)
        if (j->constraint && !j->constraint->isEnabled()) Break(*j);
}

void PhysicsWorld::Add(Joint& j) {
    Impl& w = *impl_;
    if (j.record()) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = &j;
    j.SetRecord(rec.get());
    w.joints.push_back(std::move(rec));
    w.jointsDirty = true;
}

// Unlinking comes before the record is freed, or the bodies would keep pointers to it.
void PhysicsWorld::Remove(Joint& j) {
    Impl& w = *impl_;
    JointRec* rec = j.record();
    if (!rec) return;
    w.Unlink(*rec);
    j.SetRecord(nullptr);
    EraseOwned(w.joints, rec);
}

// The constraint waits for the rebuild, but collision filtering changes at once. A pending
// reconfigure is not cancelled by a later call without it.
void PhysicsWorld::JointChanged(Joint& j, bool reconfigure) {
    JointRec* rec = j.record();
    if (!rec) return;
    rec->dirty = true;
    if (reconfigure) rec->reconfigure = true;
    for (BodyRec* side : {rec->a, rec->b})  // collision between the two may have been switched
        if (side) impl_->RefreshUnpaired(*side);
    impl_->jointsDirty = true;
}

}  // namespace engine
