// The weapon camera: the attacking kind's camera raised over the follow camera, the first entry
// (and a log line) for a kind without one, the first of two entries for a kind listed twice, the
// look-at point moved once per call.
#include "CombatTestSupport.h"

namespace {

using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;

TEST(WeaponCameraTest, RaisesTheCameraOfTheKindOrTheFirstWithALogLine) {
    chartest::Level level(false);
    engine::GameObject& o = engine::GameObject::Create("WeaponCamera");
    auto& camera = o.AddComponent<game::WeaponCamera>();
    auto virtualCamera = [&](const char* name) {
        auto& v = engine::GameObject::Create(name, &o.transform()).AddComponent<engine::VirtualCamera>();
        return &v;
    };
    engine::VirtualCamera *katana = virtualCamera("Katana"), *shotgun = virtualCamera("Shotgun"),
                          *shotgunToo = virtualCamera("ShotgunToo");
    camera.weaponCameraDatas = {{Weapons::Katana, katana}, {Weapons::Shotgun, shotgun}, {Weapons::Shotgun, shotgunToo}};
    camera.playerHeadTarget = &engine::GameObject::Create("Head").transform();
    camera.cameraTarget = &engine::GameObject::Create("Target").transform();
    camera.centerTarget = &engine::GameObject::Create("Centre").transform();
    camera.playerHeadTarget->SetPosition({0, 2, 0});

    struct Case {
        Weapons kind;
        engine::VirtualCamera* raised;
        bool logged;
    };
    const Case cases[] = {{Weapons::Shotgun, shotgun, false}, {Weapons::Katana, katana, false}, {Weapons::ChainBall, katana, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(game::WeaponEquipper::WeaponName(c.kind));
        chartest::LogCapture log;
        camera.Activate(c.kind);
        EXPECT_EQ(camera.Current(), c.raised);
        EXPECT_EQ(c.raised->priority, game::WeaponCamera::kRaisedPriority);
        for (auto* v : {katana, shotgun, shotgunToo}) {
            if (v != c.raised) {
                EXPECT_EQ(v->priority, game::WeaponCamera::kLoweredPriority);
            }
        }
        EXPECT_EQ(log.Has("Weapon Camera not set"), c.logged);
    }
    // Pointed at a target, or at the midpoint between the head and the target; moved once per call.
    engine::Transform& enemy = engine::GameObject::Create("Enemy").transform();
    enemy.SetPosition({4, 0, 0});
    camera.SetCameraTarget(&enemy, false);
    EXPECT_EQ(katana->lookAt.get(), camera.cameraTarget.get());
    EXPECT_EQ(camera.cameraTarget->position(), Vector3(4, 0, 0));
    camera.SetCameraTarget(&enemy, true);
    EXPECT_EQ(katana->lookAt.get(), camera.centerTarget.get());
    EXPECT_EQ(camera.centerTarget->position(), Vector3(2, 1, 0));
    enemy.SetPosition({8, 0, 0});
    EXPECT_EQ(camera.cameraTarget->position(), Vector3(4, 0, 0));
    camera.Deactivate();
    EXPECT_EQ(camera.Current(), nullptr);
    EXPECT_EQ(katana->priority, game::WeaponCamera::kLoweredPriority);
    camera.Deactivate();  // nothing raised: nothing happens
    camera.SetCameraTarget(&enemy, false);
    EXPECT_EQ(camera.cameraTarget->position(), Vector3(4, 0, 0));
}

}  // namespace
