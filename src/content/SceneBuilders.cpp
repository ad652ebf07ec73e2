#include "content/SceneBuilders.h"

#include "content/course/DropTestScene.h"
#include "content/course/ObjectsTestScene.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/looks/LooksGallery.h"
#include "content/weapons/FightTestScene.h"
#include "content/looks/WeaponsGallery.h"

#include "audio_fx/AudioManager.h"
#include "audio_fx/ParticleManager.h"
#include "characters/ArmourPool.h"
#include "characters/CharacterPool.h"
#include "combat/WeaponPool.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "flow/StartScene.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "save/Data.h"
#include "save/LoaderData.h"
#include "services/SocialInitialize.h"

namespace content {

std::string LevelSceneName(int level) { return "Level " + std::to_string(level); }

void BuildStore() {
    // Each scene carries its own store: it loads the save when it wakes, and every scene change
    // is preceded by a save, so the record is always the saved one plus this scene's changes.
    // The legacy data sits beside it in every scene, so that until the first save each scene
    // imports the same legacy record instead of falling back to the first-run one.
    engine::GameObject& store = engine::GameObject::Create("LoaderData");
    store.AddComponent<game::Data>();
    store.AddComponent<game::LoaderData>();
}

void BuildCommonObjects() {
    BuildStore();
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
}

game::General& BuildDeveloperLevelServices() {
    engine::GameObject& sun = engine::GameObject::Create("Light");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<engine::Light>();
    auto& hub = engine::GameObject::Create("General").AddComponent<game::General>();
    engine::GameObject& uiObject = engine::GameObject::Create("UI");
    auto& ui = uiObject.AddComponent<game::UI>();
    ui.UIBody = &engine::GameObject::Create("UIBody", &uiObject.transform()).AddComponent<game::UIBody>();
    engine::GameObject::Create("ParticleManager").AddComponent<game::ParticleManager>();
    engine::GameObject::Create("CharacterPool").AddComponent<game::CharacterPool>();
    engine::GameObject::Create("ArmourPool").AddComponent<game::ArmourPool>();
    engine::GameObject::Create("WeaponPool").AddComponent<game::WeaponPool>();
    if (!game::AudioManager::Instance) engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
    return hub;
}

void BuildStartScene() {
    BuildCommonObjects();
    engine::GameObject::Create("StartScene").AddComponent<game::StartScene>();
    // The social SDK starts with the game.
    engine::GameObject::Create("SocialInitialize").AddComponent<game::SocialInitialize>();
}

// A level scene's entry: its file is checked before the current scene is torn down, so a bad file
// leaves the player where they are.
static engine::SceneEntry LevelEntry(std::string name, std::function<std::string()> file,
                                     std::function<bool(std::string*)> build) {
    engine::SceneEntry entry;
    entry.name = std::move(name);
    entry.build = [build] {
        BuildStore();
        std::string error;
        if (!build(&error)) engine::Log::Error(error);
    };
    entry.check = [file](std::string& error) {
        LevelFile level;
        return LoadLevelFile(file(), level, &error);
    };
    return entry;
}

std::vector<engine::SceneEntry> DeveloperScenes() {
    return {{"looks-gallery", BuildLooksGallery, {}}, {"drop-test", BuildDropTestScene, {}},
            {"weapons-gallery", BuildWeaponsGallery, {}}, {"fight-test", BuildFightTestScene, {}},
            {"objects-test", BuildObjectsTestScene, {}}};
}

bool IsWindowScene(const std::string& name) { return name == "looks-gallery" || name == "weapons-gallery"; }

std::vector<engine::SceneEntry> MakeBuildList() {
    std::vector<engine::SceneEntry> list;
    list.push_back({kStartSceneName, BuildStartScene, {}});
    for (int level = 1; level <= game::General::LEVELS; ++level)
        list.push_back(LevelEntry(
            LevelSceneName(level), [level] { return LevelFilePath(level); },
            [level](std::string* error) { return BuildLevelScene(level, error); }));
    list.push_back(LevelEntry(kBonusSceneName, BonusLevelFilePath, BuildBonusLevelScene));
    for (auto& dev : DeveloperScenes()) list.push_back(dev);
    return list;
}

}  // namespace content
