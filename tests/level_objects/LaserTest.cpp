// Lasers on a standing player: each kind acts through the part's own operations, a wall shields the
// body from a thin beam but not from a thick one, and the hit effect and the beam follow the end.
#include "characters/CharacterTestSupport.h"
#include "level_objects/Laser.h"
#include "level_objects/ThickLaser.h"
#include "platform/physics/BoxCollider.h"
#include "save/BodyPartIndex.h"

namespace {

using engine::Vector3;
using game::Laser;

class LaserTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = &chartest::SpawnPlayer({0, 0, 0});
        level.Frames(1);  // standing, parts posed and kinematic
    }
    game::PartOfBody& Part(int index) { return *player->PartsManager()->Part(index); }
    // A laser 3 m beside `part`, on the side the part is on, aimed at it across the body.
    template <class L = Laser>
    L& AimAt(int part, Laser::Type type, float distance = 6) {
        engine::GameObject& o = engine::GameObject::Create("Laser");
        const Vector3 target = Part(part).transform().position();
        const float side = target.x >= Part(game::kPelvis).transform().position().x ? 1.0f : -1.0f;
        o.transform().SetPosition(target + Vector3(3 * side, 0, 0));
        o.transform().SetEulerAngles({0, side > 0 ? -90.0f : 90.0f, 0});
        auto& laser = o.AddComponent<L>();
        laser._type = type;
        laser._distance = distance;
        hit = &engine::GameObject::Create("HitEffect").transform();
        laser._hitParticle = hit;
        beam = &engine::GameObject::Create("Beam", &o.transform()).transform();
        laser._beam = beam;
        return laser;
    }
    // A wall across the beam of `laser`, 1.5 m ahead of it.
    engine::GameObject& WallIn(Laser& laser) {
        engine::GameObject& wall = engine::GameObject::Create("Wall");
        wall.transform().SetPosition(laser.transform().position() + laser.transform().forward() * 1.5f);
        wall.transform().SetRotation(laser.transform().rotation());
        wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.2f});
        return wall;
    }

    chartest::Level level;
    game::Player* player = nullptr;
    engine::Transform* hit = nullptr;
    engine::Transform* beam = nullptr;
};

TEST_F(LaserTest, EachKindActsOnTheFirstPartInItsWay) {
    struct Case {
        Laser::Type type;
        int part;
        std::function<bool(game::PartOfBody&)> acted;
    };
    const Case cases[] = {
        {Laser::Type::Breaker, game::kTorso, [](game::PartOfBody& p) { return p.IsSkeletion(); }},
        {Laser::Type::Cutter, game::kLeftForearm, [](game::PartOfBody& p) { return p.IsCut(); }},
        {Laser::Type::Electricity, game::kHead, [](game::PartOfBody& p) { return p.IsShaking(); }},
        // Flames cover the piece the part shows.
        {Laser::Type::Flamethrower, game::kRightThigh,
         [](game::PartOfBody& p) {
             engine::SkinnedMeshRenderer* piece = p.CurrentRenderer();
             return piece && piece->GetComponentInChildren<engine::ParticleSystem>() != nullptr;
         }},
    };
    for (const Case& c : cases) {
        Laser& laser = AimAt(c.part, c.type);
        level.Frames(1);
        ASSERT_NE(laser.LastHitPart(), nullptr) << Laser::TypeName(c.type);
        EXPECT_TRUE(c.acted(*laser.LastHitPart())) << Laser::TypeName(c.type);
        EXPECT_GE(laser.HitCount(), 1) << Laser::TypeName(c.type);
        // The beam ends on the part, the hit effect with it.
        EXPECT_LT(laser.BeamLength(), 3.2f) << Laser::TypeName(c.type);
        EXPECT_NEAR(beam->localScale().z, laser.BeamLength(), 1e-4f);
        EXPECT_LT(glm::distance(hit->position(), laser.BeamEnd()), 1e-4f);
        engine::Destroy(laser.gameObject());
        level.Frames(1);
    }
    // Electricity sounds on every frame of contact.
    EXPECT_GE(level.audio->PlayCount(), 1);
}

TEST_F(LaserTest, AWallShieldsFromAThinBeamButNotFromAThickOne) {
    Laser& thin = AimAt(game::kTorso, Laser::Type::Breaker);
    WallIn(thin);
    engine::Transform* thinHit = hit;
    level.Frames(2);
    EXPECT_FALSE(Part(game::kTorso).IsSkeletion());
    EXPECT_EQ(thin.HitCount(), 0);
    EXPECT_NEAR(thin.BeamLength(), 1.5f - 0.1f, 0.05f);  // stops on the wall's near face
    EXPECT_LT(glm::distance(thinHit->position(), thin.BeamEnd()), 1e-4f);

    auto& thick = AimAt<game::ThickLaser>(game::kTorso, Laser::Type::Breaker);
    thick._radius = 0.3f;
    level.Frames(1);
    EXPECT_GE(thick.HitCount(), 1);
    EXPECT_NEAR(thick.BeamLength(), 6, 1e-4f);  // never stopped
    // The thick beam acts on the first body part in its capsule, at the part's own position.
    game::PartOfBody* struck = thick.LastHitPart();
    ASSERT_NE(struck, nullptr);
    EXPECT_TRUE(struck->IsSkeletion());
    EXPECT_LT(glm::distance(hit->position(), struck->transform().position()), 1e-3f);
}

TEST_F(LaserTest, NothingInTheWayPutsTheEndAtFullLength) {
    engine::GameObject& o = engine::GameObject::Create("Laser");
    o.transform().SetPosition({0, 20, 0});
    auto& laser = o.AddComponent<Laser>();
    laser._distance = 4;
    engine::Transform& effect = engine::GameObject::Create("HitEffect").transform();
    laser._hitParticle = &effect;
    level.Frames(1);
    EXPECT_LT(glm::distance(effect.position(), Vector3(0, 20, 4)), 1e-4f);
    EXPECT_EQ(laser.LastHitPart(), nullptr);
}

TEST_F(LaserTest, RepeatedBeamsOnBrokenOrCutPartsChangeNothingMore) {
    // A breaker on a broken part breaks it once: the counter lost exactly one part.
    Laser& breaker = AimAt(game::kHead, Laser::Type::Breaker);
    level.Frames(5);
    ASSERT_NE(breaker.LastHitPart(), nullptr);
    EXPECT_TRUE(breaker.LastHitPart()->IsSkeletion());
    EXPECT_EQ(level.body->Count(), 14);
    // A cutter held on a part for many frames cuts it once; on the pelvis it cuts nothing.
    Laser& cutter = AimAt(game::kRightForearm, Laser::Type::Cutter);
    level.Frames(1);
    ASSERT_NE(cutter.LastHitPart(), nullptr);
    game::PartOfBody& cut = *cutter.LastHitPart();
    ASSERT_TRUE(cut.IsCut());
    level.Frames(1);
    const Vector3 v = cut.RigigbodyVelocity();
    level.Frames(10);
    EXPECT_LT(glm::length(cut.RigigbodyVelocity()), glm::length(v) + 1);
    AimAt(game::kPelvis, Laser::Type::Cutter);
    level.Frames(3);
    EXPECT_FALSE(Part(game::kPelvis).IsCut());
}

}  // namespace
