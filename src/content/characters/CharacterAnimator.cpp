/*
 * Builds the character's animator controller out of poses written as bone angles in code. Pose
 * functions start from the standing pose and change a few bones, MakeClip turns timed poses into a
 * clip, and CharacterAnimatorController links the clips by the parameters "state" and "Weapon" and
 * the triggers "Attack" and "shoot". Clips reach the bones only through the paths BonePath makes,
 * so the rig must nest and name its bones as kHumanoid does, below an object called
 * kRagdollObjectName. Body-part indices 0 to 14 are shared by the poses, the paths and the bone
 * table.
 */
#include "content/characters/CharacterAnimator.h"

#include <array>
#include <vector>

#include "content/HumanoidShape.h"
#include "save/BodyPartIndex.h"

namespace content {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::Vector3;

namespace {

// Local Euler angles of the fifteen bones. Positive x swings a bone's lower end backwards; a
// positive z moves it towards +x (the character's right).
using Pose = std::array<Vector3, 15>;

// Bones not named here stay at zero rotation. The arms hang 6 degrees outwards: the left needs a
// negative z to move towards -x, the right a positive one.
Pose Standing() {
    Pose p{};
    p[game::kLeftArm] = {0, 0, -6};
    p[game::kRightArm] = {0, 0, 6};
    return p;
}

// Keys every bone at `time`, so a clip always returns the whole rig to its pose (also after a flight).
void Key(AnimationClip& clip, float time, const Pose& pose) {
    for (int i = 0; i < 15; ++i) clip.Rotate(BonePath(i), time, pose[static_cast<std::size_t>(i)]);
}

// The times in `keys` are seconds within `length`. A single key at 0, as the holding poses use,
// makes a still clip. Positions get one key at time 0, so the clips move bones by rotation alone.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, bool loop,
                                        const std::vector<std::pair<float, Pose>>& keys) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    for (auto& [t, pose] : keys) Key(*clip, t, pose);
    // The rest offsets of the bones, so the body stands up straight whatever the ragdoll did.
    for (int i = 0; i < 15; ++i) clip->Move(BonePath(i), 0, kHumanoid[static_cast<std::size_t>(i)].joint);
    return clip;
}

// The head is a child of the torso, so its +2 cancels the torso's -2 and the head stays level
// while the chest sways.
std::shared_ptr<AnimationClip> IdleClip() {
    Pose a = Standing(), b = Standing();
    b[game::kTorso] = {-2, 0, 0};
    b[game::kHead] = {2, 0, 0};
    return MakeClip("Idle", 2, true, {{0, a}, {1, b}});
}

// Negative x lifts forwards: the upper arm's 80 degrees and the forearm's 20 bring the weapon hand
// to about 100 degrees from hanging, slightly above the horizontal.
Pose HoldOneHanded() {
    Pose p = Standing();
    p[game::kRightArm] = {-80, 0, 4};
    p[game::kRightForearm] = {-20, 0, 0};
    p[game::kLeftArm] = {-10, 0, -12};
    return p;
}

Pose HoldTwoHanded() {
    Pose p = Standing();
    p[game::kLeftArm] = {-75, 20, 0};
    p[game::kRightArm] = {-75, -20, 0};
    p[game::kLeftForearm] = {-25, 0, 0};
    p[game::kRightForearm] = {-25, 0, 0};
    return p;
}

// Starts and ends in the one-handed hold, so returning to that hold shows no jump. The arm goes
// from -80 up to -165 by 0.12 s, then down to -35 by 0.3 s, while the torso turns from -15 to 20
// degrees.
std::shared_ptr<AnimationClip> AttackClip() {
    Pose raised = HoldOneHanded(), struck = HoldOneHanded();
    raised[game::kRightArm] = {-165, 0, 0};
    raised[game::kTorso] = {0, -15, 0};
    struck[game::kRightArm] = {-35, 0, 0};
    struck[game::kTorso] = {-10, 20, 0};
    return MakeClip("Attack", 0.45f, false, {{0, HoldOneHanded()}, {0.12f, raised}, {0.3f, struck}, {0.45f, HoldOneHanded()}});
}

std::shared_ptr<AnimationClip> ShootClip() {
    Pose recoil = HoldTwoHanded();
    // Only x changes, from -75 to -100, so the arms keep their inward and outward turn (y) from
    // the hold. The kick takes 0.06 s and the settling the remaining 0.24 s.
    recoil[game::kLeftArm].x = recoil[game::kRightArm].x = -100;
    recoil[game::kTorso] = {4, 0, 0};
    return MakeClip("Shoot", 0.3f, false, {{0, HoldTwoHanded()}, {0.06f, recoil}, {0.3f, HoldTwoHanded()}});
}

std::shared_ptr<AnimationClip> CutScenePoseClip() {
    // Hands up, knees giving way.
    Pose p = Standing();
    p[game::kLeftArm] = {0, 0, -155};
    p[game::kRightArm] = {0, 0, 155};
    p[game::kLeftForearm] = p[game::kRightForearm] = {-35, 0, 0};
    p[game::kLeftThigh] = p[game::kRightThigh] = {-18, 0, 0};
    p[game::kLeftCalf] = p[game::kRightCalf] = {30, 0, 0};
    p[game::kHead] = {-12, 0, 0};
    // Only the head differs between the two poses, so the raised arms and bent knees stay still.
    Pose q = p;
    q[game::kHead] = {-8, 10, 0};
    return MakeClip("CutScenePose", 1, true, {{0, p}, {0.5f, q}});
}

// The second pose mirrors the first: sides are swapped and signs flipped, so the left arm's -150
// becomes the right arm's 150. Change both poses together to keep the dance symmetrical.
std::shared_ptr<AnimationClip> DanceArmsClip() {
    Pose a = Standing(), b = Standing();
    a[game::kLeftArm] = {0, 0, -150};
    a[game::kRightArm] = {0, 0, 35};
    a[game::kPelvis] = {0, -15, 0};
    a[game::kHead] = {0, 0, -10};
    b[game::kLeftArm] = {0, 0, -35};
    b[game::kRightArm] = {0, 0, 150};
    b[game::kPelvis] = {0, 15, 0};
    b[game::kHead] = {0, 0, 10};
    return MakeClip("DanceArms", 1, true, {{0, a}, {0.5f, b}});
}

std::shared_ptr<AnimationClip> DanceSquatClip() {
    Pose up = Standing(), down = Standing();
    up[game::kLeftArm] = up[game::kRightArm] = {-60, 0, 0};
    // Thigh, calf and foot angles add up along the leg: -45 + 70 - 25 = 0, which keeps the soles
    // level in the squat. A change to one of them needs an opposite change in another.
    down[game::kLeftThigh] = down[game::kRightThigh] = {-45, 0, 0};
    down[game::kLeftCalf] = down[game::kRightCalf] = {70, 0, 0};
    down[game::kLeftFoot] = down[game::kRightFoot] = {-25, 0, 0};
    down[game::kLeftArm] = down[game::kRightArm] = {-15, 0, 0};
    down[game::kHead] = {15, 0, 0};
    return MakeClip("DanceSquat", 0.8f, true, {{0, up}, {0.4f, down}});
}

AnimatorController::Condition StateIs(int v) { return {"state", AnimatorController::Test::Equals, v}; }

}  // namespace

// Walks from the bone up to the root, putting each parent's name in front. An index outside 0 to
// 14 skips the loop and gives "Ragdoll/", which names no bone.
std::string BonePath(int bodyPart) {
    std::string path;
    for (int i = bodyPart; i >= 0 && i < 15; i = kHumanoid[static_cast<std::size_t>(i)].parent)
        path = std::string(kHumanoid[static_cast<std::size_t>(i)].name) + (path.empty() ? "" : "/" + path);
    return std::string(kRagdollObjectName) + "/" + path;
}

// Made on the first call and shared by all callers afterwards, which is why it is handed out as
// const. It holds no scene objects, so unlike the character templates it needs no rebuilding after
// a scene load.
std::shared_ptr<const AnimatorController> CharacterAnimatorController() {
    static std::shared_ptr<const AnimatorController> made = [] {
        auto c = std::make_shared<AnimatorController>();
        using T = AnimatorController::Test;
        const int idle = c->AddState("Idle", IdleClip());
        const int one = c->AddState("HoldWeapon", MakeClip("HoldWeapon", 1, true, {{0, HoldOneHanded()}}));
        const int two = c->AddState("HoldWeaponTwoHanded", MakeClip("HoldWeaponTwoHanded", 1, true, {{0, HoldTwoHanded()}}));
        const int cut = c->AddState("CutScenePose", CutScenePoseClip());
        const int dance1 = c->AddState("DanceArms", DanceArmsClip());
        const int dance2 = c->AddState("DanceSquat", DanceSquatClip());
        const int attack = c->AddState("Attack", AttackClip());
        const int shoot = c->AddState("Shoot", ShootClip());
        c->defaultState = idle;

        // The poses chosen by "state"; the chainsaw (1) and the guns (2, 3) are held in both hands.
        // A strike or shot under way is not cut short by the holding pose it returns to.
        for (int from : {idle, one, two, cut, dance1, dance2, attack, shoot}) {
            // Each state gets its own transitions to the others, so a change of "state" is
            // answered from wherever the character is. A strike or shot can still be left for
            // idle, the cut scene or a dance; only the two holding poses are barred as targets
            // here. A "state" value without a line below, such as 1, moves nothing.
            const bool striking = from == attack || from == shoot;
            auto to = [&](int target, std::vector<AnimatorController::Condition> when) {
                if (target != from && !(striking && (target == one || target == two)))
                    c->AddTransition(from, target, std::move(when));
            };
            to(idle, {StateIs(0)});
            // Weapon kinds 1 to 3 lead to the two-handed hold, 4 and above or 0 to the one-handed
            // one. As both holds are also start states, changing "Weapon" from 2 to 4 while
            // "state" is 2 switches the hold.
            to(two, {StateIs(2), {"Weapon", T::Greater, 0}, {"Weapon", T::Less, 4}});
            to(one, {StateIs(2), {"Weapon", T::Greater, 3}});
            to(one, {StateIs(2), {"Weapon", T::Equals, 0}});
            to(cut, {StateIs(3)});
            to(dance1, {StateIs(11)});
            to(dance2, {StateIs(12)});
        }
        // Strikes and shots play from a holding pose and return to it.
        // A gun's attack (Weapon 2 or 3) is a shot, not a swing; the chainsaw's and the one-handed
        // kinds' is the strike.
        c->AddTransition(one, attack, {{"Attack", T::Trigger, 0}}, 0.05f);
        // For weapons 2 and 3 the conditions of the plain strike below hold as well, so the shot
        // is added ahead of it. The chainsaw (1) fails "greater than 1" and gets the strike.
        c->AddTransition(two, shoot, {{"Attack", T::Trigger, 0}, {"Weapon", T::Greater, 1}, {"Weapon", T::Less, 4}}, 0.02f);
        c->AddTransition(two, attack, {{"Attack", T::Trigger, 0}}, 0.05f);
        // The "shoot" trigger does not look at the weapon kind, so it works from either hold.
        for (int hold : {one, two}) c->AddTransition(hold, shoot, {{"shoot", T::Trigger, 0}}, 0.02f);
        // The way back picks the hold that fits the weapon. The last transition of each group has
        // no condition and takes what the ones before it leave: weapons 1 to 3 after a strike, 0
        // and those from 4 up after a shot. Keep it last.
        c->AddTransition(attack, one, {{"Weapon", T::Greater, 3}}, 0.1f).exitTime = 1;
        c->AddTransition(attack, one, {{"Weapon", T::Equals, 0}}, 0.1f).exitTime = 1;
        c->AddTransition(attack, two, {}, 0.1f).exitTime = 1;
        c->AddTransition(shoot, two, {{"Weapon", T::Greater, 0}, {"Weapon", T::Less, 4}}, 0.1f).exitTime = 1;
        c->AddTransition(shoot, one, {}, 0.1f).exitTime = 1;
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return made;
}

}  // namespace content
