// The assembly animation: pieces leave wave by wave and one by one, fly along the template's curves
// and end exactly in the cannon; the player is called back and the animation goes.
#include "characters/Parts.h"

#include <gtest/gtest.h>

#include <map>

#include "flow/Cannon.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

using engine::Vector3;

// Builds a hub, a cannon and small templates, and watches the pieces fly. A test makes a template,
// hands it to Play, then runs frames either with RunRecordingStarts, which fills `starts`, or with
// its own condition.
class PartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PhysicsWorld::Instance();
        hub = &engine::GameObject::Create("General").AddComponent<game::General>();
        engine::GameObject& cannonObject = engine::GameObject::Create("Cannon");
        cannonObject.transform().SetPosition({0, -66, 9});
        cannon = &cannonObject.AddComponent<game::Cannon>();
        hub->Cannon = cannon;
    }
    // A template of `priorities.size()` pieces, a metre apart along x, under a parent at a tenth of scale.
    game::Parts& Template(const std::vector<int>& priorities) {
        engine::GameObject& root = e.CreateTemplate("PartsAnimation");
        auto& parts = root.AddComponent<game::Parts>();
        engine::GameObject& holder = engine::GameObject::Create("Pieces", &root.transform());
        holder.transform().SetLocalScale(Vector3(0.1f));
        for (std::size_t i = 0; i < priorities.size(); ++i) {
            engine::GameObject& piece = engine::GameObject::Create("Piece" + std::to_string(i), &holder.transform());
            // SetPosition works in world space, so the pieces really are a metre apart: under the
            // tenth-scale holder, piece 2 gets a local x of 20. The one-metre cube, in contrast,
            // is drawn a tenth of a metre wide.
            piece.transform().SetPosition({static_cast<float>(i), 1, 0});
            piece.AddComponent<engine::MeshFilter>().mesh = cube;
            piece.AddComponent<engine::MeshRenderer>();
            // Kinematic bodies neither fall nor get pushed, so until a piece is blown away only
            // the animation moves it.
            piece.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
            auto& part = piece.AddComponent<game::Part>();
            part.Priority = priorities[i];
            // The order of this list gives each piece the index that `starts`, PartTransforms()
            // and ContainedParts() are read by.
            parts._parts.emplace_back(&part);
        }
        // Each curve is a list of times and a list of values. X runs straight from 0 to 1, while Y
        // rises to 2 at half time and returns to 0, which gives the hop.
        parts._curveX = {{0, 1}, {0, 1}};
        parts._curveY = {{0, 0.5f, 1}, {0, 2, 0}};
        return parts;
    }
    // Instantiates and plays; records when each pivot first moved.
    game::Parts& Play(game::Parts& templ, const Vector3& at = Vector3(0, -67, 0)) {
        engine::GameObject& made = e.Instantiate(templ.gameObject(), at, engine::math::Identity());
        live = made.GetComponent<game::Parts>();
        // Initialize comes first because it prepares the copy that Play then runs; the callback is
        // set in between so that even an animation without pieces finds it in place.
        live->Initialize();
        live->Callback = [this] { calledBack = engine::Time::time(); };
        live->Play();
        return *live;
    }
    // Runs until the animation is gone or the time is up. A piece that does not move gets no entry
    // in `starts`, so the size of the map is also the number of pieces that flew.
    void RunRecordingStarts(float seconds) {
        std::map<std::size_t, Vector3> last;
        e.RunUntil(
            [&] {
                if (!alive()) return true;
                const auto& pivots = live->PartTransforms();
                for (std::size_t i = 0; i < pivots.size(); ++i) {
                    // A single pivot may already be gone while the animation still exists, so each
                    // one is checked before it is read.
                    if (!pivots[i]) continue;
                    Vector3 p = pivots[i]->position();
                    // A start needs an earlier position to compare with, is recorded once, and is
                    // dated one frame back, because movement seen now began at the end of the
                    // previous frame.
                    if (last.count(i) && !starts.count(i) && glm::length(p - last[i]) > 1e-5f)
                        starts[i] = engine::Time::time() - engine::Time::deltaTime();
                    last[i] = p;
                }
                return false;
            },
            seconds);
    }
    bool alive() const { return static_cast<bool>(live); }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the mesh and
    // the references below it.
    engine::Engine e;
    engine::MeshPtr cube = engine::MeshBuilder().Add(engine::MeshBuilder::Box(Vector3(1))).BuildShared();
    game::General* hub = nullptr;
    game::Cannon* cannon = nullptr;
    // Turns false when the animation destroys itself, which is what alive() reports.
    engine::Ref<game::Parts> live;
    std::map<std::size_t, float> starts;
    // Stays at -1 until the callback writes the engine time, so a value of 0 or more means it has
    // come.
    float calledBack = -1;
};

TEST_F(PartsTest, WithEqualPrioritiesPiecesLeaveOneByOneAfterASinglePause) {
    Play(Template({0, 0, 0, 0}));
    // In numbers, the pieces leave at about 1.12, 1.17, 1.22 and 1.27 s and the callback comes at
    // about 1.82 s, well inside the four seconds allowed.
    RunRecordingStarts(4);
    ASSERT_EQ(starts.size(), 4u);
    // One frame, one second, then the 0.1 s pause of the wave.
    EXPECT_NEAR(starts[0], 1.0f / 60 + 1 + 0.1f, 0.04f);
    // Starts can only fall on a frame, and a frame lasts 0.017 s, so a gap of 0.05 s needs a
    // tolerance of about one frame.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 0.05f, 0.02f) << i;
    // The callback comes 0.55 s after the last start, and the animation goes a frame later.
    EXPECT_NEAR(calledBack - starts[3], 0.55f, 0.03f);
    EXPECT_FALSE(alive());
    EXPECT_GE(cannon->ChargeStarts(), 1);
}

TEST_F(PartsTest, HigherPrioritiesFlyFirstAndNegativeOnesNever) {
    // The expected order is 1, 3, 4, 0. Pieces 1 and 3 share priority 2 and keep their list order,
    // and piece 2 with its -1 stays behind.
    Play(Template({0, 2, -1, 2, 1}));
    RunRecordingStarts(5);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts.count(2), 0u);
    EXPECT_LT(starts[1], starts[3]);
    EXPECT_LT(starts[3], starts[4]);
    EXPECT_LT(starts[4], starts[0]);
    // Between waves: the piece gap and the wave pause.
    EXPECT_NEAR(starts[4] - starts[3], 0.05f + 0.1f, 0.03f);
}

TEST_F(PartsTest, EveryFlightEndsExactlyInTheCannon) {
    game::Parts& made = Play(Template({1, 0, 0}));
    // The run stops at the callback and not at the end of the animation, because the pivots are
    // still there at that moment and can be measured.
    e.RunUntil([&] { return calledBack >= 0; }, 5);
    std::vector<engine::Ref<engine::Transform>> pivots = made.PartTransforms();
    ASSERT_EQ(pivots.size(), 3u);
    for (auto& p : pivots) EXPECT_NEAR(glm::length(p->position() - cannon->Point()), 0, 1e-5f);
}

TEST_F(PartsTest, PiecesHopAboveTheStraightLineAndFlyStraightWithoutAHop) {
    for (bool hop : {true, false}) {
        game::Parts& templ = Template({0});
        // An empty curve stands for no lift at all, so the flight must keep to the straight line.
        if (!hop) templ._curveY = {};
        game::Parts& made = Play(templ);
        engine::Ref<engine::Transform> pivot = made.PartTransforms()[0];
        // Read before a frame has run, so this is the resting place from which the flight sets
        // out.
        const Vector3 from = pivot->position();
        const Vector3 to = cannon->Point();
        float worst = 0, highest = -1e9f;
        e.RunUntil(
            [&] {
                if (!pivot) return true;
                Vector3 p = pivot->position();
                // Distance from the straight segment from the start to the cannon.
                Vector3 d = to - from;
                // The piece is projected onto the segment, with t at 0 for the start and 1 for the
                // cannon. The clamp makes a point beyond either end count by its distance from
                // that end.
                float t = glm::clamp(glm::dot(p - from, d) / glm::dot(d, d), 0.0f, 1.0f);
                worst = std::max(worst, glm::length(p - (from + d * t)));
                // Height is taken against the line at the same t, so a cannon higher or lower than
                // the piece does not count as a hop.
                highest = std::max(highest, p.y - (from.y + d.y * t));
                return false;
            },
            4);
        // The curve peaks at 2, so 1.5 leaves room for frames that miss the very top.
        if (hop) EXPECT_GT(highest, 1.5f);
        else EXPECT_LT(worst, 1e-3f);
        calledBack = -1;
    }
}

TEST_F(PartsTest, PiecesTakeTheNewLookAtFullSizeCentredWhereTheTemplatePieceWas) {
    game::Parts& templ = Template({0, 0});
    engine::GameObject& made = e.Instantiate(templ.gameObject(), Vector3(0, -67, 0), engine::math::Identity());
    live = made.GetComponent<game::Parts>();
    // Initialize has to run before the look is changed, and the look before Play, since the checks
    // below expect the pivot to be centred on the new mesh.
    live->Initialize();
    // The player's piece is modelled off-centre in its bone frame.
    live->ChangeMesh(0, engine::MeshBuilder().Add(engine::MeshBuilder::Box(Vector3(0.4f)), Vector3(0, 0.5f, 0),
                                                  engine::math::Identity()).BuildShared());
    auto skin = engine::Material::Create({1, 0, 0, 1});
    live->ChangeMaterials(0, {skin});
    live->Play();
    auto* renderer = live->ContainedParts()[0]->GetComponent<engine::MeshRenderer>();
    // The new mesh lies half a metre above its own origin, so this holds only if the piece is
    // shifted under its pivot to make up for that offset.
    EXPECT_NEAR(glm::length(renderer->bounds().center - live->Centres[0]), 0, 1e-4f);
    EXPECT_NEAR(renderer->bounds().size().x, 0.4f, 1e-4f);  // the tenth-scale template shows it full size
    EXPECT_EQ(renderer->material(), skin);
    // The template pieces were made without a collider, so this one must have been added along
    // with the new look.
    EXPECT_NE(live->ContainedParts()[0]->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(live->PartTransforms()[0]->gameObject().name(), "Piece0_centre");
}

// The level's copy, made on its first frame, waits parked and then plays exactly as a new one does.
TEST_F(PartsTest, TheLevelsReadyCopyWaitsParkedAndPlaysAsANewOne) {
    game::Parts& templ = Template({0, 1});
    // The template has to be in the hub before the first frame, because that is when the ready
    // copy is made.
    hub->PartsAnimation = &templ;
    e.RunFrames(1);  // the hub starts: the copy is made
    std::vector<game::Parts*> waiting = engine::FindObjectsOfType<game::Parts>();
    ASSERT_EQ(waiting.size(), 1u);
    for (auto& ref : waiting[0]->ContainedParts()) {
        EXPECT_EQ(ref->gameObject().layer(), engine::Layers::Parked);
        EXPECT_FALSE(ref->GetComponent<engine::MeshRenderer>()->enabled());
    }

    const Vector3 at(0.5f, -67, 2);
    // A turned and shifted pose is used on purpose: a copy that kept the pose it was parked in
    // would not match the new one.
    const engine::Quaternion turn = engine::math::Euler(0, 30, 0);
    // The first call must hand out the waiting copy; with none left, the second has to make a new
    // one.
    game::Parts* ready = hub->TakePartsAnimation(at, turn);
    game::Parts* fresh = hub->TakePartsAnimation(at, turn);
    ASSERT_EQ(ready, waiting[0]);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, ready);
    int calls = 0;
    auto look = engine::MeshBuilder().Add(engine::MeshBuilder::Box(Vector3(0.4f)), Vector3(0, 0.5f, 0),
                                          engine::math::Identity()).BuildShared();
    auto skin = engine::Material::Create({1, 0, 0, 1});
    // Both animations go through the same calls in the same frame, so a difference found below can
    // only come from the waiting.
    for (game::Parts* p : {ready, fresh}) {
        p->Initialize();
        p->ChangeMesh(0, look);
        p->ChangeMaterials(0, {skin});
        p->Callback = [&calls] { ++calls; };
        p->Play();
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::Transform& a = *ready->PartTransforms()[i];
        const engine::Transform& b = *fresh->PartTransforms()[i];
        EXPECT_EQ(a.gameObject().name(), b.gameObject().name());
        // The matrices are compared exactly, without a tolerance, because both copies should go
        // through the same arithmetic.
        EXPECT_EQ(a.localToWorldMatrix(), b.localToWorldMatrix()) << i;
        const game::Part& pa = *ready->ContainedParts()[i];
        const game::Part& pb = *fresh->ContainedParts()[i];
        EXPECT_EQ(pa.transform().localToWorldMatrix(), pb.transform().localToWorldMatrix()) << i;
        EXPECT_EQ(pa.gameObject().layer(), pb.gameObject().layer());
        EXPECT_TRUE(pa.GetComponent<engine::MeshRenderer>()->enabled());
        auto* boxA = pa.GetComponent<engine::BoxCollider>();
        auto* boxB = pb.GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(boxA && boxB);
        EXPECT_EQ(boxA->center(), boxB->center());
        EXPECT_EQ(boxA->size(), boxB->size());
    }
    EXPECT_EQ(ready->ContainedParts()[0]->GetComponent<engine::MeshRenderer>()->material(), skin);
    // The animations destroy themselves during the run, so their raw pointers must not be used
    // after it; the references can still be asked.
    engine::Ref<game::Parts> readyRef(ready), freshRef(fresh);
    e.RunUntil([&] { return !readyRef && !freshRef; }, 5);
    // Two calls in total, so neither animation was silent or called back twice in place of the
    // other.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(readyRef);
    EXPECT_FALSE(freshRef);
}

TEST_F(PartsTest, AnEmptyTemplateCallsBackAtOnce) {
    Play(Template({}));
    // With no piece to fly, neither the opening second nor the closing 0.55 s is waited for, and
    // the callback comes on the first frame.
    e.RunUntil([&] { return calledBack >= 0; }, 2);
    EXPECT_NEAR(calledBack, 1.0f / 60, 0.02f);
}

TEST_F(PartsTest, ExplodeDetachesThePiecesAndBlowsThemAway) {
    game::Parts& made = Play(Template({0, 0}));
    engine::GameObject& origin = engine::GameObject::Create("Blast");
    // The blast sits at x 0.5, midway between the pieces at x 0 and 1, so they must fly off to
    // opposite sides.
    origin.transform().SetPosition({0.5f, -68, 0});
    // No frame has run since Play, so both pieces are still at their starting places when the
    // blast comes.
    made.Explode(origin.transform());
    e.RunFrames(2);
    for (auto& ref : made.ContainedParts()) {
        EXPECT_EQ(ref->transform().parent(), nullptr);
        auto* body = ref->GetComponent<engine::Rigidbody>();
        EXPECT_FALSE(body->isKinematic());
        // Away from the blast, which the negative upwards modifier lifts to the pieces' height.
        const Vector3 away = ref->transform().position() - Vector3(0.5f, -66, 0);
        // Only the sideways velocity is compared, so neither the lift nor gravity can make up for
        // a piece driven the wrong way.
        EXPECT_GT(glm::dot(Vector3(body->velocity().x, 0, body->velocity().z), away), 0.1f);
    }
}

}  // namespace
