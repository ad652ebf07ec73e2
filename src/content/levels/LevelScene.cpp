#include "content/levels/LevelScene.h"

#include "audio_fx/AudioManager.h"
#include "audio_fx/ParticleManager.h"
#include "characters/ArmourPool.h"
#include "characters/CharacterPool.h"
#include "combat/WeaponPool.h"
#include "audio_fx/PooledParticle.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "content/characters/CharacterPrefab.h"
#include "content/levels/AssemblyAnimation.h"
#include "content/levels/FinishZone.h"
#include "content/levels/LevelCourse.h"
#include "content/looks/CourseLooks.h"
#include "content/panels/BonusTutorialPanel.h"
#include "content/looks/EffectLooks.h"
#include "content/weapons/CombatRig.h"
#include "content/weapons/FightPrefabs.h"
#include "content/panels/RewardPanels.h"
#include "flow/CameraFollow.h"
#include "flow/Cannon.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "flow/UIBody.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using engine::Vector3;

namespace {

constexpr float kPlatformHeight = 1.2f;
constexpr float kPelvisHeight = 1.0f;  // above the feet, standing

engine::GameObject& Marker(const char* name, const Vector3& position, const Vector3& euler = Vector3(0)) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o;
}

// A round podium whose top is at `top`.
engine::GameObject& BuildPlatform(const char* name, const Vector3& top, float radius) {
    engine::GameObject& o = Marker(name, top - Vector3(0, kPlatformHeight * 0.5f, 0));
    o.AddComponent<engine::MeshFilter>().mesh = LaunchPlatformMesh(radius, kPlatformHeight);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMaterial(CourseMaterial());
    r.castShadows = true;
    o.AddComponent<engine::BoxCollider>().SetSize({radius * 1.8f, kPlatformHeight, radius * 1.8f});
    return o;
}

// The main camera with its brain and rig (the build list may already have made the camera object).
game::CameraFollow& BuildMainCamera(const Vector3& at) {
    engine::GameObject* main = engine::FindWithTag("MainCamera");
    if (!main) {
        main = &engine::GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
    }
    main->transform().SetPosition(at);
    if (!main->GetComponent<engine::Camera>()) {
        auto& cam = main->AddComponent<engine::Camera>();
        cam.fieldOfView = 60;
        cam.farClipPlane = 400;
        cam.fogStart = 120;
        cam.fogEnd = 380;
        cam.cullingMask = ~(1 << engine::Layers::UI);
    }
    if (!main->GetComponent<engine::CameraBrain>()) main->AddComponent<engine::CameraBrain>();
    game::CameraFollow* rig = main->GetComponent<game::CameraFollow>();
    if (!rig) rig = &main->AddComponent<game::CameraFollow>();
    // The canvas camera draws the UI in camera mode (the UI controller switches it on), and over it
    // the panels' 3D models on the "UI" layer.
    if (!rig->CanvasCam) {
        engine::GameObject& canvasCam = engine::GameObject::Create("CanvasCamera", &main->transform());
        auto& cam = canvasCam.AddComponent<engine::Camera>();
        cam.depth = 1;
        cam.clearFlags = engine::Camera::ClearFlags::DepthOnly;
        cam.cullingMask = 1 << engine::Layers::UI;
        cam.drawsOverUI = true;
        rig->CanvasCam = &cam;
        canvasCam.SetActive(false);
    }
    return *rig;
}

engine::VirtualCamera& Virtual(const char* name, const Vector3& at, int priority, engine::Transform* parent = nullptr) {
    engine::GameObject& o = engine::GameObject::Create(name, parent);
    o.transform().SetPosition(at);
    auto& v = o.AddComponent<engine::VirtualCamera>();
    v.priority = priority;
    return v;
}

// Pools of the characters that arrive in play, of the flying armour pieces, of the weapons the
// pickups hand out and of the impact effects the particle manager plays.
void BuildParticleManager() {
    // The character pool first: the armour pool counts its copies among the level's characters.
    engine::GameObject::Create("CharacterPool").AddComponent<game::CharacterPool>();
    engine::GameObject::Create("ArmourPool").AddComponent<game::ArmourPool>();
    engine::GameObject::Create("WeaponPool").AddComponent<game::WeaponPool>();
    engine::GameObject& o = engine::GameObject::Create("ParticleManager");
    auto& manager = o.AddComponent<game::ParticleManager>();
    auto pool = [](EffectKind kind, int count) {
        engine::GameObject& templ = engine::Engine::Current().CreateTemplate(std::string(EffectName(kind)) + "Effect");
        ConfigureEffect(templ.AddComponent<engine::ParticleSystem>(), kind);
        return game::PooledParticles{&templ.AddComponent<game::PooledParticle>(), count};
    };
    manager._hit = pool(EffectKind::Hit, 6);
    manager._fall = pool(EffectKind::Fall, 3);
    manager._fallOnParachute = pool(EffectKind::FallOnParachute, 2);
}

}  // namespace

LevelScene BuildLevelSceneFrom(const LevelFile& file, int level, bool bonus) {
    LevelScene scene;
    const Vector3 spawn = file.playerSpawn;
    const Vector3 pelvis = spawn + Vector3(0, kPelvisHeight, 0);

    // The rig first: the hub takes the main camera's rig when it wakes.
    scene.camera = &BuildMainCamera(pelvis + Vector3(0, 1.5f, -5.5f));
    engine::GameObject& hubObject = engine::GameObject::Create("General");
    scene.hub = &hubObject.AddComponent<game::General>();
    scene.hub->GameSettings = file.gameSettings;
    scene.hub->Camera = scene.camera;

    // The start camera orbits the character on its pivot; the back camera watches the strike.
    engine::GameObject& centre = Marker("VirtualCameraStartCenter", pelvis);
    scene.startCamera = &Virtual("VirtualCameraStart", pelvis + Vector3(0, 1.3f, -5.5f), 1, &centre.transform());
    scene.startCamera->lookAt = &centre.transform();
    scene.startBackCamera = &Virtual("VirtualCameraStartBack", pelvis + Vector3(1.2f, 0.9f, -3.4f), 0);
    scene.startBackCamera->lookAt = &centre.transform();
    scene.playerCamera = &Virtual("VirtualCameraPlayer", pelvis + Vector3(0, 7, -5), 0);
    scene.playerCamera->followOffset = {0, 7, -5};
    scene.playerCamera->damping = 0.2f;
    scene.playerCamera->fieldOfView = 65;

    engine::GameObject& sun = Marker("Sun", Vector3(0, 600, 0), Vector3(52, -35, 0));
    sun.AddComponent<engine::Light>();

    // Scene objects the launch and the rig find by name.
    Marker("spawn_point_player", spawn);
    // One spawn point per enemy, in enemy order, then any spawn point no enemy uses.
    for (std::size_t i = 0; i < std::max(file.enemies.size(), file.enemySpawns.size()); ++i) {
        const std::string name = "spawn_point_enemy_" + std::to_string(i + 1);
        if (i < file.enemies.size())
            Marker(name.c_str(), file.enemies[i].position, file.enemies[i].euler);
        else
            Marker(name.c_str(), file.enemySpawns[i], Vector3(0, 180, 0));
    }
    // The fixed strike point of start-button levels: behind the pelvis, striking along +z.
    Marker("defaultPushPoint", pelvis + Vector3(0, 0, -0.35f));

    // The level UI with all its panels, the break display stage and the level board.
    LevelPanelsOptions ui;
    ui.tutorial = level == 1 && !bonus;
    ui.camera = &scene.camera->transform();
    scene.panels = BuildLevelPanels(ui);
    game::BreakShower& breakShower = BuildBreakShowerStage(scene.panels);
    BuildTablo(file.launchPosition + Vector3(2.6f, 1.9f, 1.5f), Vector3(0, 30, 0));

    // Platforms: the launch podium, and one under every enemy standing off it (or asking for one).
    BuildPlatform("LaunchPlatform", file.launchPosition, file.launchRadius);
    std::vector<engine::GameObject*> enemyPlatforms(file.enemies.size(), nullptr);
    for (std::size_t i = 0; i < file.enemies.size(); ++i) {
        const Vector3 d = file.enemies[i].position - file.launchPosition;
        const bool offLaunch = glm::length(Vector3(d.x, 0, d.z)) > file.launchRadius - 0.4f || std::abs(d.y) > 0.1f;
        if (file.enemies[i].platform || offLaunch) enemyPlatforms[i] = &BuildPlatform("EnemyPlatform", file.enemies[i].position, 1.2f);
    }

    // Level services.
    BuildParticleManager();
    if (!game::AudioManager::Instance) engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();

    // The characters.
    engine::GameObject& playerObject = SpawnPlayer(spawn);
    scene.player = playerObject.GetComponent<game::Player>();
    scene.player->_finishPositionY = file.finishHeight;
    scene.hub->Player = scene.player;
    scene.playerCamera->SetTargets(scene.player->CameraPoint(), scene.player->CameraPoint());
    ConnectPlayer(scene.panels, *scene.player, &breakShower);
    BuildCombatRig(scene.player);
    for (std::size_t i = 0; i < file.enemies.size(); ++i) {
        game::Enemy* enemy = &PlaceEnemy(file.enemies[i]);
        enemy->_platform = enemyPlatforms[i];
        scene.enemies.push_back(enemy);
        scene.hub->Enemies.emplace_back(enemy);
    }
    BuildFights(file, scene.hub);

    // The course, the finish and the cannon sequence.
    scene.course = &BuildCourse(file);
    scene.finish = &BuildFinishZone(file.finishHeight);
    scene.hub->FinishPoint = scene.finish;
    CannonRig cannon = BuildCannon(file.finishHeight);
    scene.cannon = cannon.cannon;
    scene.cannonViewCamera = cannon.viewCamera;
    scene.cannonShotCamera = cannon.shotCamera;
    scene.hub->Cannon = scene.cannon;
    scene.hub->PartsAnimation = &PartsAnimationTemplate();

    // A bonus level: its skin pieces float at the file's points, collected onto the board.
    if (bonus && scene.panels.canvas) {
        for (std::size_t i = 0; i < file.bonusSkinPoints.size(); ++i)
            scene.skinPoints.push_back(&Marker(("SkinPoint" + std::to_string(i)).c_str(), file.bonusSkinPoints[i]).transform());
        BonusBoard board = BuildBonusBoard(scene.panels.canvas->transform());
        engine::GameObject* bodyUI = scene.panels.uiBody ? &scene.panels.uiBody->gameObject() : nullptr;
        BuildBonusLevel(board, bodyUI, scene.panels.armorUI, scene.skinPoints);
        // The one-time tutorial freezes the flight just above the first piece and points at it.
        if (!scene.skinPoints.empty()) {
            const Vector3 first = scene.skinPoints.front()->position();
            BuildBonusTutorial(scene.panels.canvas->transform(), scene.skinPoints.front(), first + Vector3(0, 14, 0),
                               Vector3(30, 2, 30));
        }
    }
    return scene;
}

bool BuildLevelScene(int level, std::string* error) {
    LevelFile file;
    std::string message;
    if (!LoadLevelFile(LevelFilePath(level), file, &message)) {
        engine::Log::Error("Level ", level, " not built: ", message);
        if (error) *error = message;
        return false;
    }
    BuildLevelSceneFrom(file, level, false);
    return true;
}

bool BuildBonusLevelScene(std::string* error) {
    LevelFile file;
    std::string message;
    if (!LoadLevelFile(BonusLevelFilePath(), file, &message)) {
        engine::Log::Error("Bonus level not built: ", message);
        if (error) *error = message;
        return false;
    }
    BuildLevelSceneFrom(file, 0, true);
    return true;
}

}  // namespace content
