#include "content/SceneBuilders.h"

#include "content/course/DropTestScene.h"
#include "content/looks/LooksGallery.h"

#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "flow/StartScene.h"
#include "platform/engine/GameObject.h"
#include "save/Data.h"
#include "save/LoaderData.h"

namespace content {

std::string LevelSceneName(int level) { return "Level " + std::to_string(level); }

void BuildCommonObjects() {
    // Each scene carries its own store: it loads the save when it wakes, and every scene change
    // is preceded by a save, so the record is always the saved one plus this scene's changes.
    // The legacy data sits beside it in every scene, so that until the first save each scene
    // imports the same legacy record instead of falling back to the first-run one.
    engine::GameObject& store = engine::GameObject::Create("LoaderData");
    store.AddComponent<game::Data>();
    store.AddComponent<game::LoaderData>();
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<game::CameraFollow>();
}

void BuildStartScene() {
    BuildCommonObjects();
    engine::GameObject::Create("StartScene").AddComponent<game::StartScene>();
}

void BuildLevelScene(int level) {
    BuildCommonObjects();
    engine::GameObject& hub = engine::GameObject::Create("General");
    hub.AddComponent<game::General>();
    (void)level;
}

void BuildBonusScene() { BuildLevelScene(0); }

std::vector<engine::SceneEntry> DeveloperScenes() {
    return {{"looks-gallery", BuildLooksGallery}, {"drop-test", BuildDropTestScene}};
}

std::vector<engine::SceneEntry> MakeBuildList() {
    std::vector<engine::SceneEntry> list;
    list.push_back({kStartSceneName, BuildStartScene});
    for (int level = 1; level <= game::General::LEVELS; ++level)
        list.push_back({LevelSceneName(level), [level] { BuildLevelScene(level); }});
    list.push_back({kBonusSceneName, BuildBonusScene});
    for (auto& dev : DeveloperScenes()) list.push_back(dev);
    return list;
}

}  // namespace content
