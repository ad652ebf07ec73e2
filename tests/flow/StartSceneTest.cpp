// The start scene waits for the advertising service, shows the banner, then loads the stored level.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/General.h"
#include "flow/StartScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/ScriptedAdvertising.h"
#include "platform/services/Services.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "save/LoaderData.h"

using namespace game;

TEST(StartSceneTest, WaitsForAdvertisingShowsTheBannerAndLoadsTheStoredLevel) {
    auto dir = std::filesystem::temp_directory_path() / "ragfall-start-scene-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Paths::SetPersistentDataPath(dir.string());
    engine::PreferenceStore::Reload();
    std::vector<std::string> log;
    auto old = engine::Log::SetSink([&](const std::string& l) { log.push_back(l); });
    auto ads = std::make_shared<engine::ScriptedAdvertising>();
    ads->SetReady(false);
    engine::Services::SetAdvertising(ads);
    {
        // The stored level is 7.
        engine::Engine setup;
        auto& store = engine::GameObject::Create("LoaderData").AddComponent<LoaderData>();
        store.SetLevel(7);
        ASSERT_TRUE(store.Save());
    }
    engine::Engine engine;
    std::vector<engine::SceneEntry> list;
    list.push_back({"Start", [] {
                        engine::GameObject::Create("LoaderData").AddComponent<LoaderData>();
                        engine::GameObject::Create("StartScene").AddComponent<StartScene>();
                    }});
    for (int i = 1; i <= 41; ++i) list.push_back({"Level " + std::to_string(i), [] {}});
    engine.SetBuildList(list);
    engine.LoadSceneNow(0);
    engine.RunFrames(10);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0) << "still waiting for the service";
    EXPECT_FALSE(ads->bannerVisible());
    ads->SetReady(true);
    engine.RunFrames(3);
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 7);
    engine::Log::SetSink(old);
    engine::Services::Shutdown();
    auto has = [&](const std::string& text) {
        return std::any_of(log.begin(), log.end(), [&](auto& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("waiting for the advertising service"));
    EXPECT_TRUE(has("showing the banner"));
    EXPECT_TRUE(has("Loading level 7 (scene 7)"));
    std::filesystem::remove_all(dir);
}
