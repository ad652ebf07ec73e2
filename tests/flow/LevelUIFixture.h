/*
 * Builds a whole playable level in code each time a scene is loaded, so that tests can drive it
 * through frames, taps and recorded service events. SetUp registers a loader for each scene and
 * loads the empty start scene; the level and bonus loaders call Build, which creates the objects
 * and points the fixture's members at them. A test therefore sets the options and the stored level
 * first, then calls Open, and only then uses the player, the panels or the cameras. Opening
 * another scene replaces those pointers, so copies taken earlier must not be used afterwards.
 */
#pragma once
// A level scene for the level-UI tests: the build list of the game (an empty start scene, the level
// scenes 1..40 and "Bonus 1"), each level with its store, camera rig, hub, spawn points, a player
// standing on a platform, optional enemies and the level panels; scripted advertising, analytics
// and haptics, a fresh data directory and a log capture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/Enemy.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "content/characters/CharacterPrefab.h"
#include "content/panels/LevelPanels.h"
#include "flow/BreakShower.h"
#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "flow/PowerBar.h"
#include "flow/ProcessBar.h"
#include "flow/PushPanel.h"
#include "flow/RevivalScreen.h"
#include "flow/StartPosition.h"
#include "flow/Tablo.h"
#include "flow/Tutorial.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/services/ScriptedAdvertising.h"
#include "platform/services/ScriptedAnalytics.h"
#include "platform/services/ScriptedHaptics.h"
#include "platform/services/Services.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "rewards/BonusLevel.h"
#include "rewards/FinishPanel.h"
#include "save/Data.h"
#include "save/LoaderData.h"
#include "support/LogCapture.h"
#include "support/TempDataDir.h"

namespace leveltest {

// Sets one named float or bool field of a component through its field list (private state included).
class SetField : public engine::FieldVisitor {
public:
    SetField(const char* name, float value) : name_(name), value_(value) {}
    void Visit(const char* name, float& v) override {
        // Compares the text, since two equal names may be different pointers. A name that matches
        // no field changes nothing and gives no error, so a misspelt one shows only in the test's
        // result.
        if (std::string(name) == name_) v = value_;
    }
    void Visit(const char* name, bool& v) override {
        if (std::string(name) == name_) v = value_ != 0;
    }

private:
    std::string name_;
    float value_;
};

// Build reads these while a scene loads, so a change takes effect at the next Open and stays for
// later scenes.
struct SceneOptions {
    bool autoPush = false;
    int enemies = 0;
    bool tutorial = false;
};

class LevelUIFixture : public ::testing::Test {
protected:
    // The bonus scene's place in the build list: the start scene takes index 0 and the 40 levels
    // take 1 to 40.
    static constexpr int kBonusIndex = 41;
    const engine::Vector3 kSpawn{0, 10.15f, 0};

    void SetUp() override {
        // The scripted services go in before the engine exists, so that whatever a scene does
        // while loading already reaches them.
        engine::Services::SetAdvertising(ads);
        engine::Services::SetAnalytics(analytics);
        engine::Services::SetHaptics(haptics);
        engine::Random::Seed(11);
        e = std::make_unique<engine::Engine>();
        std::vector<engine::SceneEntry> list;
        list.push_back({"Start", [] {}});
        // Because the start scene holds index 0, a level's build index equals its number. The
        // loaders capture the fixture and not the options, so they see the options as they are at
        // load time.
        for (int level = 1; level <= game::General::LEVELS; ++level)
            list.push_back({"Level " + std::to_string(level), [this] { Build(false); }});
        list.push_back({"Bonus 1", [this] { Build(true); }});
        e->SetBuildList(std::move(list));
        e->LoadSceneNow(0);
    }

    void TearDown() override {
        // The engine goes first, while the services are still installed, so that objects being
        // torn down can still call them.
        e.reset();
        engine::Services::SetAdvertising(nullptr);
        engine::Services::SetAnalytics(nullptr);
        engine::Services::SetHaptics(nullptr);
    }

    // Writes the save file the next scene's store loads.
    void StoreLevel(int level, int selectedLevel = 1, int money = 0) {
        engine::GameObject& o = engine::GameObject::Create("Store");
        o.AddComponent<game::Data>();
        auto& store = o.AddComponent<game::LoaderData>();
        // All three values are written on every call: StoreLevel(5) after StoreLevel(3, 1, 200)
        // also puts the money back to 0. The local store hides the member of the same name, which
        // keeps pointing at the open scene's store.
        store.SetLevel(level);
        store.SetSelectedLevel(selectedLevel);
        store.SetMoney(money);
        store.Save();
        engine::Destroy(o);
        // This frame lets the destruction finish, so that the temporary store is gone before a
        // scene with its own store is opened.
        e->Frame(1.0f / 60);
    }

    // Loads a scene now and runs its first frame.
    void Open(int buildIndex) {
        e->LoadSceneNow(buildIndex);
        e->Frame(1.0f / 60);
    }

    void Frames(int n) { e->RunFrames(n); }
    bool RunUntil(const std::function<bool()>& done, float seconds) { return e->RunUntil(done, seconds); }

    bool Logged(const std::string& text) const { return capture.Has(text); }
    // Walks the whole list and keeps the latest match, or returns null if there is none. The
    // result points into the recorded events, so read it before running more frames.
    const engine::ScriptedAnalytics::Event* LastEvent(const std::string& name) const {
        const engine::ScriptedAnalytics::Event* found = nullptr;
        for (const auto& ev : analytics->events())
            if (ev.name == name) found = &ev;
        return found;
    }
    int EventCount(const std::string& name) const {
        int n = 0;
        for (const auto& ev : analytics->events()) n += ev.name == name;
        return n;
    }
    std::string Param(const engine::ScriptedAnalytics::Event& ev, const std::string& key) const {
        const engine::AnalyticsValue* v = ev.params.Find(key);
        // An absent key gets a text of its own, so a failed comparison tells it apart from an
        // empty value.
        return v ? v->ToString() : "<missing>";
    }

    // Where a world point is on the screen.
    engine::Vector2 ScreenPoint(const engine::Vector3& world) const {
        engine::Camera* cam = engine::Camera::main();
        // With no main camera the result is (0, 0), which is also a real screen position, so a
        // wrong tap may come from there. The conversion drops the depth.
        return cam ? engine::Vector2(cam->WorldToScreenPoint(world)) : engine::Vector2(0);
    }
    engine::Vector3 Torso() const {
        // Relies on the order of the parts in the character prefab; if that order changes, the 7
        // has to follow.
        return player->PartsManager()->Part(7)->transform().position();
    }
    void Press(engine::GameObject* button) {
        // A failed ASSERT leaves only this function, and the calling test runs on without the tap.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name() << " is not shown";
        // The tap goes in as input at the button's centre instead of calling its handler, so the
        // button must really be reachable on the screen. The two frames let it be handled before
        // the test checks the outcome.
        engine::Input::InjectTap(engine::RectTransform::Of(*button).screenCenter());
        e->Frame(1.0f / 60);
        e->Frame(1.0f / 60);
    }

    support::TempDataDir data;
    support::LogCapture capture;
    // A reference into data, so it must stay declared after it.
    const std::string& dir = data.path;
    std::shared_ptr<engine::ScriptedAdvertising> ads = std::make_shared<engine::ScriptedAdvertising>();
    std::shared_ptr<engine::ScriptedAnalytics> analytics = std::make_shared<engine::ScriptedAnalytics>();
    std::shared_ptr<engine::ScriptedHaptics> haptics = std::make_shared<engine::ScriptedHaptics>();
    std::unique_ptr<engine::Engine> e;

    SceneOptions options;
    // The scene just built.
    game::LoaderData* store = nullptr;
    // Like the store, these are null until a level or bonus scene is opened, since the start scene
    // builds nothing. The scene owns the objects.
    game::General* hub = nullptr;
    game::Player* player = nullptr;
    std::vector<game::Enemy*> enemies;
    content::LevelPanels panels;
    game::BreakShower* shower = nullptr;
    game::Tablo* tablo = nullptr;
    engine::VirtualCamera* startCam = nullptr;
    engine::VirtualCamera* backCam = nullptr;
    engine::VirtualCamera* playerCam = nullptr;
    engine::Transform* center = nullptr;
    engine::Camera* canvasCam = nullptr;

private:
    void Build(bool bonus) {
        engine::PhysicsWorld::Instance();
        // The other members are overwritten below, but this list would grow and keep pointers to
        // the previous scene's enemies.
        enemies.clear();
        engine::GameObject& storeObject = engine::GameObject::Create("LoaderData");
        storeObject.AddComponent<game::Data>();
        store = &storeObject.AddComponent<game::LoaderData>();

        // The camera rig.
        engine::GameObject& main = engine::GameObject::Create("Main Camera");
        main.SetTag("MainCamera");
        main.AddComponent<engine::Camera>();
        main.AddComponent<engine::CameraBrain>();
        auto& rig = main.AddComponent<game::CameraFollow>();
        engine::GameObject& canvasCamObject = engine::GameObject::Create("CanvasCamera", &main.transform());
        canvasCam = &canvasCamObject.AddComponent<engine::Camera>();
        // An empty mask draws no layer, and the object starts inactive as well, so the main
        // camera's picture is left alone.
        canvasCam->cullingMask = 0;
        canvasCamObject.SetActive(false);
        rig.CanvasCam = canvasCam;
        engine::GameObject& centerObject = engine::GameObject::Create("VirtualCameraStartCenter");
        centerObject.transform().SetPosition(kSpawn + engine::Vector3(0, 1, 0));
        center = &centerObject.transform();
        engine::GameObject& start = engine::GameObject::Create("VirtualCameraStart", center);
        // The position is relative to the centre, so turning the centre swings the camera around
        // the spawn point. Unturned, it stands at (0, 11.65, -4.5).
        start.transform().SetLocalPosition({0, 0.5f, -4.5f});
        startCam = &start.AddComponent<engine::VirtualCamera>();
        startCam->priority = 1;
        // Without damping the camera is in place at once, so screen points do not depend on how
        // many frames have passed.
        startCam->damping = 0;
        startCam->lookAtDamping = 0;
        engine::GameObject& back = engine::GameObject::Create("VirtualCameraStartBack");
        back.transform().SetPosition(kSpawn + engine::Vector3(0, 3, -9));
        backCam = &back.AddComponent<engine::VirtualCamera>();
        playerCam = &engine::GameObject::Create("VirtualCameraPlayer").AddComponent<engine::VirtualCamera>();

        // The hub, the launch platform and the spawn points.
        hub = &engine::GameObject::Create("General").AddComponent<game::General>();
        // A bonus scene pushes by itself whatever the option says.
        hub->GameSettings.AutoPush = options.autoPush || bonus;
        engine::GameObject& platform = engine::GameObject::Create("Platform");
        // The box is 0.5 high, so with its centre 0.25 below the spawn point its top lies exactly
        // at 10.15, under the player's feet.
        platform.transform().SetPosition(kSpawn - engine::Vector3(0, 0.25f, 0));
        platform.AddComponent<engine::BoxCollider>().SetSize({6, 0.5f, 6});
        engine::GameObject::Create("spawn_point_player").transform().SetPosition(kSpawn);
        engine::GameObject& pushPoint = engine::GameObject::Create("defaultPushPoint");
        pushPoint.transform().SetPosition(kSpawn + engine::Vector3(0, 1.1f, -0.6f));
        for (int i = 0; i < options.enemies; ++i) {
            engine::GameObject& point = engine::GameObject::Create("spawn_point_enemy_" + std::to_string(i + 1));
            // Names count from 1 and places from 0: the first point is at (-3, 10.15, 3) turned by
            // 90 degrees, the second at (-5.5, 10.15, 3) turned by 180.
            point.transform().SetPosition(kSpawn + engine::Vector3(-3.0f - 2.5f * static_cast<float>(i), 0, 3));
            point.transform().SetEulerAngles({0, 90.0f * static_cast<float>(i + 1), 0});
            // Each enemy starts far from its point, the first at (40, 0, 40), so finding it at the
            // point later proves that it was moved there.
            engine::GameObject& enemy = content::SpawnEnemy(engine::Vector3(40.0f + 3 * static_cast<float>(i), 0, 40));
            enemies.push_back(enemy.GetComponent<game::Enemy>());
            hub->Enemies.emplace_back(enemies.back());
        }
        if (bonus) engine::GameObject::Create("BonusLevel").AddComponent<game::BonusLevel>();

        // The player, somewhere off its spawn point (the UI puts it there).
        engine::GameObject& playerObject = content::SpawnPlayer(engine::Vector3(20, 0, 20));
        player = playerObject.GetComponent<game::Player>();
        hub->Player = player;

        content::LevelPanelsOptions panelOptions;
        panelOptions.tutorial = options.tutorial;
        panelOptions.camera = &main.transform();
        // The order matters from here: the shower stage is built from the finished panels, and
        // connecting the player needs both.
        panels = content::BuildLevelPanels(panelOptions);
        shower = &content::BuildBreakShowerStage(panels);
        content::ConnectPlayer(panels, *player, shower);
        tablo = &content::BuildTablo(kSpawn + engine::Vector3(2, 1, 1), {0, 0, 0});
    }
};

}  // namespace leveltest
