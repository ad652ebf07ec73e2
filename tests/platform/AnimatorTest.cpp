// Pose clips driven by integer parameters and triggers.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"

using namespace engine;

namespace {

// Three states that all turn one bone, arm. State 2 leads to hold, state 0 leads from hold back to
// idle, and the Attack trigger plays a clip that goes on to hold by itself.
std::shared_ptr<AnimatorController> ArmController() {
    auto idle = std::make_shared<AnimationClip>();
    idle->name = "idle";
    idle->Rotate("arm", 0, {0, 0, 0});
    auto hold = std::make_shared<AnimationClip>();
    hold->name = "hold";
    hold->Rotate("arm", 0, {90, 0, 0});
    auto attack = std::make_shared<AnimationClip>();
    attack->name = "attack";
    // The clip must not loop: it has an end at half a second, and the exit transition below waits
    // for it.
    attack->loop = false;
    attack->length = 0.5f;
    attack->Rotate("arm", 0, {0, 0, 0}).Rotate("arm", 0.5f, {0, 0, 90});
    auto c = std::make_shared<AnimatorController>();
    int sIdle = c->AddState("idle", idle), sHold = c->AddState("hold", hold), sAttack = c->AddState("attack", attack);
    using T = AnimatorController::Test;
    // -1 takes the place of a source state, so the transition is not tied to one. The last
    // argument is the fade in seconds, and 0 switches at once.
    c->AddTransition(-1, sHold, {{"state", T::Equals, 2}}, 0);
    c->AddTransition(sHold, sIdle, {{"state", T::Equals, 0}}, 0.5f);
    c->AddTransition(-1, sAttack, {{"Attack", T::Trigger, 0}}, 0);
    // Without conditions, only the exit time holds this back: 1 means the full length of the clip.
    c->AddTransition(sAttack, sHold, {}, 0).exitTime = 1;
    return c;
}

// The body must have a child named arm, since the result of Find is used unchecked.
float ArmPitch(GameObject& body) { return body.transform().Find("arm")->localEulerAngles().x; }

}  // namespace

TEST(AnimatorTest, ParametersAndTriggersPickTheStateAndStateChangesCrossFade) {
    Engine e;
    GameObject& body = GameObject::Create("body");
    GameObject::Create("arm", &body.transform());
    auto& anim = body.AddComponent<Animator>();
    anim.SetController(ArmController());
    e.Frame(1 / 60.f);
    EXPECT_EQ(anim.currentStateName(), "idle");

    anim.SetInteger("state", 2);
    e.Frame(1 / 60.f);
    EXPECT_EQ(anim.currentStateName(), "hold");
    EXPECT_NEAR(ArmPitch(body), 90, 0.5f);

    anim.SetInteger("state", 0);
    e.RunFrames(15);  // a quarter second into a half-second fade
    // The name is already that of the target state while the pose is still blending. Halfway from
    // 90 to 0 is about 45, and the bounds leave room around it.
    EXPECT_EQ(anim.currentStateName(), "idle");
    EXPECT_GT(ArmPitch(body), 20);
    EXPECT_LT(ArmPitch(body), 70);
    e.RunFrames(30);
    EXPECT_NEAR(ArmPitch(body), 0, 0.5f);

    anim.SetTrigger("Attack");
    e.Frame(1 / 60.f);
    EXPECT_EQ(anim.currentStateName(), "attack");
    e.Frame(1 / 60.f);
    // Two frames in the state make about 0.033 s, above the bound of 0.025. Entering again on the
    // second frame would leave at most one frame, about 0.017.
    EXPECT_GT(anim.stateTime(), 1.5f / 60) << "a trigger is used once, not re-entered every frame";
    e.RunFrames(40);  // the clip ends and leaves on its exit time
    // The state parameter is still 0, so after the clip hold may already have passed on to idle.
    // The test therefore only asks that attack is over.
    EXPECT_NE(anim.currentStateName(), "attack");
}

TEST(AnimatorTest, DisabledAnimatorsLeaveThePoseAndClonesAnimateTheirOwnBones) {
    Engine e;
    GameObject& tmpl = e.CreateTemplate("body");
    GameObject::Create("arm", &tmpl.transform());
    tmpl.AddComponent<Animator>().SetController(ArmController());
    GameObject& a = Instantiate(tmpl);
    GameObject& b = Instantiate(tmpl);
    a.GetComponent<Animator>()->SetInteger("state", 2);
    b.GetComponent<Animator>()->SetEnabled(false);
    // A turn about y, which no clip uses: a running animator in idle would write it back to 0.
    b.transform().Find("arm")->SetLocalEulerAngles({0, 45, 0});
    e.RunFrames(3);
    EXPECT_NEAR(ArmPitch(a), 90, 0.5f);
    EXPECT_NEAR(b.transform().Find("arm")->localEulerAngles().y, 45, 0.01f);

    // Re-dressing replaces the bones: Rebind finds the new ones.
    Destroy(a.transform().Find("arm")->gameObject());
    // The frame lets the destroyed arm go before another with the same name is made, so Rebind
    // cannot pick up the old one.
    e.Frame(1 / 60.f);
    GameObject& newArm = GameObject::Create("arm", &a.transform());
    a.GetComponent<Animator>()->Rebind();
    e.RunFrames(2);
    // The parameter was not set again, so the held pose must carry over to the new bone.
    EXPECT_NEAR(newArm.transform().localEulerAngles().x, 90, 0.5f);
}

// Parameters live with the animator from the moment its controller is set: a copy carries their
// values but no pending trigger, and a name the controller never tests still reads back.
TEST(AnimatorTest, CopiesKeepParameterValuesButNotTriggersAndUnknownNamesReadBack) {
    Engine e;
    GameObject& tmpl = e.CreateTemplate("body");
    GameObject::Create("arm", &tmpl.transform());
    auto& original = tmpl.AddComponent<Animator>();
    original.SetController(ArmController());
    EXPECT_EQ(original.GetInteger("state"), 0);
    original.SetInteger("state", 2);
    // No frame runs before the copy is made, so the trigger is still pending at that moment.
    original.SetTrigger("Attack");
    original.SetInteger("not tested", 5);
    Animator& copy = *Instantiate(tmpl).GetComponent<Animator>();
    EXPECT_EQ(copy.GetInteger("state"), 2);
    EXPECT_EQ(copy.GetInteger("not tested"), 5);
    EXPECT_EQ(copy.GetInteger("never set"), 0);
    e.Frame(1 / 60.f);
    EXPECT_EQ(copy.currentStateName(), "hold") << "the trigger stayed with the original";
    copy.SetTrigger("Attack");
    // Taken back before a frame could use it, the trigger must have no effect.
    copy.ResetTrigger("Attack");
    e.Frame(1 / 60.f);
    EXPECT_EQ(copy.currentStateName(), "hold");
}
