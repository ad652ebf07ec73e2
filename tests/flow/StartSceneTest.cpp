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
#include "support/LogCapture.h"
#include "support/TempDataDir.h"

using namespace game;

// Runs the start scene against a scripted advertising service and a stored level. A first engine
// saves level 7, and a second one loads the start scene, which must stay put until the service
// reports ready. Only then may the banner show and the stored level load.
TEST(StartSceneTest, WaitsForAdvertisingShowsTheBannerAndLoadsTheStoredLevel) {
    support::TempDataDir data;
    support::LogCapture log;
    auto ads = std::make_shared<engine::ScriptedAdvertising>();
    ads->SetReady(false);
    engine::Services::SetAdvertising(ads);
    {
        // The stored level is 7.
        engine::Engine setup;
        // This engine ends with the block, so the second one can learn the level only from the
        // save.
        auto& store = engine::GameObject::Create("LoaderData").AddComponent<LoaderData>();
        store.SetLevel(7);
        ASSERT_TRUE(store.Save());
    }
    engine::Engine engine;
    std::vector<engine::SceneEntry> list;
    // The start scene takes index 0, which makes each level's build index equal to its number.
    list.push_back({"Start", [] {
                        engine::GameObject::Create("LoaderData").AddComponent<LoaderData>();
                        engine::GameObject::Create("StartScene").AddComponent<StartScene>();
                    }});
    for (int i = 1; i <= 41; ++i) list.push_back({"Level " + std::to_string(i), [] {}});
    engine.SetBuildList(list);
    engine.LoadSceneNow(0);
    engine.RunFrames(10);
    // Ten frames without readiness must change nothing.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0) << "still waiting for the service";
    EXPECT_FALSE(ads->bannerVisible());
    ads->SetReady(true);
    engine.RunFrames(3);
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 7);
    engine::Services::Shutdown();
    EXPECT_TRUE(log.Has("waiting for the advertising service"));
    EXPECT_TRUE(log.Has("showing the banner"));
    EXPECT_TRUE(log.Has("Loading level 7 (scene 7)"));
}
