// The finish zone: the ring multiplier by the distance from the vertical axis, the square
// multiplier, the flashing of the ring or square that was hit, the rain and the colliders.
#include "flow/FinishPoint.h"

#include "FinishSequenceFixture.h"
#include "level_objects/Flashing.h"
#include "platform/render/MeshRenderer.h"

namespace {

using engine::Vector3;

// Gives each test a finish zone with three rings and four squares, known to the hub so that it can
// find the player there. No frame runs in these tests, so the checks see what each call leaves
// behind at once.
class FinishPointTest : public flowtest::FinishSequenceFixture {
protected:
    void SetUp() override {
        FinishSequenceFixture::SetUp();
        engine::GameObject& root = engine::GameObject::Create("Finish");
        finish = &root.AddComponent<game::FinishPoint>();
        hub->FinishPoint = finish;
        // The order is outer ring first, so a multiplier m flashes index m - 1: 1 is the outer
        // ring at index 0, 3 the inner one at index 2.
        for (int i = 0; i < 3; ++i) finish->_circleFlashings.emplace_back(&Flasher("Ring", root));
        for (int i = 0; i < 4; ++i) {
            finish->_squareFlashings.emplace_back(&Flasher("Square", root));
            game::FinishParticles group;
            for (int k = 0; k < 2; ++k) {
                engine::GameObject& p = engine::GameObject::Create("Confetti", &root.transform());
                p.SetActive(false);
                group.Particles.emplace_back(&p);
            }
            // The group is copied into the list, so it has to be filled before this line.
            finish->_particles.push_back(group);
        }
    }
    game::Flashing& Flasher(const char* name, engine::GameObject& root) {
        engine::GameObject& o = engine::GameObject::Create(name, &root.transform());
        o.AddComponent<engine::MeshRenderer>();
        return o.AddComponent<game::Flashing>();
    }
    // Which rings are flashing, outer first.
    std::vector<bool> RingsPlaying() const {
        std::vector<bool> out;
        for (auto& r : finish->_circleFlashings) out.push_back(r->IsPlaying());
        return out;
    }
    game::FinishPoint* finish = nullptr;
};

TEST_F(FinishPointTest, RingThresholdsAroundTheVerticalAxis) {
    struct Case {
        float d;
        int multiplier;  // 0: outside every ring
    };
    // The bounds differ: 2.25 and 4 still belong to the inner ring of the two they separate, while
    // 5.75 is already outside.
    const Case cases[] = {{0, 3},   {2.25f, 3}, {2.2501f, 2}, {4, 2}, {4.001f, 1},
                          {5.749f, 1}, {5.75f, 0}, {9, 0}};
    for (const Case& c : cases) EXPECT_EQ(game::FinishPoint::RingMultiplier(c.d), c.multiplier) << "d = " << c.d;
}

TEST_F(FinishPointTest, LandingDistanceIsHorizontalOnlyAndFlashesItsRing) {
    // 3-4-5: five metres from the axis, whatever the height: the outer ring.
    AddBarePlayer({3, -67, 4});
    finish->SelectMultiply();
    EXPECT_EQ(finish->MultiplyCircle(), 1);
    EXPECT_EQ(RingsPlaying(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(finish->_circleFlashings[0]->RemainingCount(), 3);

    // In three dimensions this point is some 200 m from the zone's origin and outside every ring.
    // Only the horizontal 2.25 counts, which is the last distance worth 3.
    player->transform().SetPosition({0, 200, 2.25f});
    finish->SelectMultiply();
    EXPECT_EQ(finish->MultiplyCircle(), 3);
    EXPECT_TRUE(finish->_circleFlashings[2]->IsPlaying());
    EXPECT_EQ(finish->MultiplySelections(), 2);
}

TEST_F(FinishPointTest, OutsideTheOuterRingKeepsThePreviousMultiplier) {
    AddBarePlayer({5.75f, 0, 0});
    finish->SelectMultiply();
    EXPECT_EQ(finish->MultiplyCircle(), 1);  // nothing set it
    EXPECT_EQ(RingsPlaying(), (std::vector<bool>{false, false, false}));
    player->transform().SetPosition({0, 0, 3});
    finish->SelectMultiply();
    // The 3 m landing set 2. The miss at 40 m must leave that 2 alone, not drop it to 0 or back to
    // 1.
    player->transform().SetPosition({0, 0, 40});
    finish->SelectMultiply();
    EXPECT_EQ(finish->MultiplyCircle(), 2);
}

TEST_F(FinishPointTest, WithoutAPlayerNothingChangesAndItSaysSo) {
    finish->SelectMultiply();
    EXPECT_EQ(finish->MultiplyCircle(), 1);
    EXPECT_TRUE(Logged("no player"));
}

TEST_F(FinishPointTest, SquareShowsItsParticlesSetsTheMultiplierAndALaterSquareOverwrites) {
    EXPECT_EQ(finish->Multiply(), 1);  // no square hit: the ring multiplier alone counts
    // A square's multiplier is its index plus 2, so index 1 gives 3 and index 0 gives 2.
    finish->ActivateParticles(1);
    EXPECT_EQ(finish->Multiply(), 3);
    for (auto& p : finish->_particles[1].Particles) EXPECT_TRUE(p->activeSelf());
    for (auto& p : finish->_particles[0].Particles) EXPECT_FALSE(p->activeSelf());
    EXPECT_TRUE(finish->_squareFlashings[1]->IsPlaying());
    // The second square is worth less than the first, so a result of 2 rules out both keeping the
    // larger value and adding the two up.
    finish->ActivateParticles(0);
    EXPECT_EQ(finish->Multiply(), 2);
}

TEST_F(FinishPointTest, AnIndexBeyondTheGroupsStillSetsTheMultiplierButANegativeOneIsRefused) {
    // The groups end at index 3, so there is nothing to show for 7, yet 7 + 2 = 9 is still set.
    // Index -1 would come to 1 by the same sum, so the 9 that stays shows the call was refused.
    finish->ActivateParticles(7);
    EXPECT_EQ(finish->Multiply(), 9);
    finish->ActivateParticles(-1);
    EXPECT_EQ(finish->Multiply(), 9);
}

TEST_F(FinishPointTest, RainFallsOverTheCharacter) {
    engine::GameObject& rain = engine::GameObject::Create("Rain");
    rain.SetActive(false);
    finish->_rain = &rain;
    AddBarePlayer({1, -67, 2});
    finish->ActivateRain();
    EXPECT_TRUE(rain.activeSelf());
    // The rain takes the player's x and z and hangs 4.2 above its position: -67 + 4.2 = -62.8.
    EXPECT_EQ(rain.transform().position(), Vector3(1, -62.8f, 2));
    EXPECT_EQ(finish->RainActivations(), 1);
}

TEST_F(FinishPointTest, ActivatingCollidersSwapsTheTwoSets) {
    engine::GameObject& squares = engine::GameObject::Create("SquareTriggers");
    engine::GameObject& fence = engine::GameObject::Create("Fence");
    // The two sets start in opposite states, the fence being active from creation, so both have to
    // change for the checks to hold.
    squares.SetActive(false);
    finish->_triggerColliders = &squares;
    finish->_collidersToDisable = &fence;
    finish->ActivateColliders();
    EXPECT_TRUE(squares.activeSelf());
    EXPECT_FALSE(fence.activeSelf());
}

}  // namespace
