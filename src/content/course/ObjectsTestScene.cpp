#include "content/course/ObjectsTestScene.h"

#include "content/SceneBuilders.h"
#include "content/characters/CharacterPrefab.h"
#include "content/course/CoursePrefabs.h"
#include "content/course/ObjectPrefabs.h"
#include "content/course/ObjectsTestWatcher.h"
#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "level_objects/Inactiver.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace content {

void BuildObjectsTestScene() {
    BuildCommonObjects();
    engine::Application::SetEndsItself(true);  // its watcher ends the run with the verdict
    engine::GameObject* cam = engine::FindWithTag("MainCamera");
    if (cam) {
        cam->transform().SetPosition({0, 132, -5});
        cam->transform().LookAt({0, 125, 0});
        cam->GetComponent<engine::Camera>()->fieldOfView = 60;
        // The hub finds its camera rig here; the watcher moves the camera itself.
        cam->AddComponent<game::CameraFollow>().SetEnabled(false);
    }
    BuildDeveloperLevelServices();

    // Top to bottom down the vertical axis; after the parachute the player is steered to x = 5 (the
    // fans), after the fans to x = 10 (the shock and the drop surface).
    engine::GameObject& course = engine::GameObject::Create("Course");
    engine::Transform* c = &course.transform();
    auto& watcher = engine::GameObject::Create("ObjectsTestWatcher").AddComponent<ObjectsTestWatcher>();
    for (const Vector3& at : CoinLinePoints({0, 118, 0}, {0, 112, 0}, 3)) watcher.coins.emplace_back(MakeCoin(at, c).GetComponent<game::Coin>());
    watcher.portal = MakeClonePortal({0, 106, 0}, 3, 1.6f, c).GetComponent<game::ClonePortal>();
    // Beams across the axis; the thick ones catch a body a little off it too.
    auto laser = [&](const Vector3& at, int kind, bool thick) {
        watcher.lasers.emplace_back(MakeLaser(at, {0, 90, 0}, kind, 8, thick, 0.6f, c).GetComponent<game::Laser>());
    };
    laser({-4, 98, 0}, 0, false);
    laser({-4, 91, 0}, 1, false);
    laser({-4, 84, 0}, 2, true);
    watcher.parachute = MakeParachute({0, 62, 0}, 2.2f, 14, c).GetComponent<game::Parachute>();
    watcher.parachuteLaneX = 5;
    watcher.fanTube = MakeFanTube({5, 34, 0}, 1, 2.5f, 12, 1.6f, 30, 0, c).GetComponent<game::FanTube>();
    watcher.dropLaneX = 10;
    // The shock last, over the drop surface: it jerks the body about, some way off the lane, so the
    // surface is wide enough to catch it wherever the shake throws it.
    laser({6, 20, 0}, 3, true);
    watcher.dropSurface = MakeDropSurface({10, 8, 0}, {24, 0.5f, 24}, Vector3(0), c).GetComponent<game::JoystickDisablingOnPosition>();
    // A piece up the side that is hidden once the camera has come down past it.
    engine::GameObject& high = MakeGroundSlab({-8, 100, 4}, {3, 0.5f, 3}, Vector3(0), c);
    watcher.hiding = &high.AddComponent<game::Inactiver>();
    // Movers to look at beside the route.
    MakeRotatingPlatform({-7, 50, 3}, {3, 0.4f, 3}, 60, Vector3(0), c);
    MakeTwistingPlatform({-7, 30, 3}, {3, 0.4f, 1}, 180, c);
    MakeGroundSlab({0, -0.5f, 0}, {40, 1, 40}, Vector3(0), c);

    engine::GameObject& player = SpawnPlayer({0, 122, 0});
    watcher.player = player.GetComponent<game::Player>();
    if (cam) watcher.camera = &cam->transform();
    if (game::General* hub = game::General::Instance.get()) hub->Player = watcher.player;
}

}  // namespace content
