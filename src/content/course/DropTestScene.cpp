/*
 * Builds the drop test: common objects and a camera first, then a column of hazards under one
 * parent, then the player above it and a watcher that is handed the player. Nothing moves here.
 * The watcher starts the fall from its own update and looks up the obstacles then.
 */
#include "content/course/DropTestScene.h"

#include "content/SceneBuilders.h"
#include "content/characters/CharacterPrefab.h"
#include "content/course/CoursePrefabs.h"
#include "content/course/DropTestWatcher.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace content {

void BuildDropTestScene() {
    BuildCommonObjects();
    if (engine::GameObject* cam = engine::FindWithTag("MainCamera")) {
        cam->transform().SetPosition({0, 22, -34});
        cam->transform().LookAt({0, 20, 0});
        cam->AddComponent<engine::Camera>().fieldOfView = 55;
    }
    BuildDeveloperLevelServices();

    // The column, top to bottom. The pelvis falls straight down the middle (the centred stick
    // holds it there); hazards off the middle catch one side of the body.
    engine::GameObject& course = engine::GameObject::Create("Course");
    engine::Transform* c = &course.transform();
    MakeGlassStructure({0, 44, 0}, {2.4f, 0.2f, 2.4f}, 4, 12, {0, 0, 0}, c);
    // Offsets leave the centre line x = 0 open: this ring spans 0.8 ± 0.6, so 0.2 to 1.4, while
    // the pad below covers -1.05 to -0.05. Moving either inward would stop the pelvis.
    MakeSawRing({0.8f, 37, 0}, 0.6f, 1, 720, {0, 0, 0}, c);
    MakeWoodRing({0, 30, 0}, 0.5f, 10, {0, 0, 0}, c);
    MakeFistPad({-0.55f, 23, 0}, {1, 0.3f, 1.4f}, 12, {0, 0, 0}, c);
    MakeSpikeBlock({0.85f, 16, 0}, {1.2f, 0.5f, 1.4f}, 0.35f, {0, 0, 0}, c);
    MakePhysicObstacle({-0.65f, 10, 0}, {0.8f, 0.8f, 0.8f}, false, 20, {0, 0, 0}, c);
    MakeRamp({0, 2.5f, 0}, {6, 2, 6}, {0, 90, 0}, c);
    MakeGroundSlab({0, -0.5f, 0}, {30, 1, 30}, {0, 0, 0}, c);
    MakeDeathTrigger({0, -30, 0}, {200, 2, 200}, false, c);

    engine::GameObject& player = SpawnPlayer({0, 52, 0});
    auto& watcher = engine::GameObject::Create("DropTestWatcher").AddComponent<DropTestWatcher>();
    watcher.player = player.GetComponent<game::Player>();
}

}  // namespace content
