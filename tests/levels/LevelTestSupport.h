#pragma once
// A fresh engine, data directory and log capture for the level tests, the UI controller with its
// break counter, and helpers to build a level scene from a file, launch the player the way the
// launch panel does and steer it to the finish's centre the way a player would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "flow/Cannon.h"
#include "flow/CannonPanel.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/ScriptedHaptics.h"
#include "platform/services/Services.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "save/LoaderData.h"
#include "support/LogCapture.h"
#include "support/TempDataDir.h"

namespace leveltest {

// The refusal a level text gets (and a failed expectation when it is read).
inline std::string Refusal(const std::string& text) {
    content::LevelFile file;
    std::string error;
    EXPECT_FALSE(content::ParseLevelFile(text, "levels/test.json", file, &error)) << text;
    return error;
}

// `text` with the first `from` replaced by `to` (a failed expectation when `from` is not there).
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

inline std::string SourceDir() { return RAGFALL_SOURCE_DIR; }
inline std::string LevelsDir() { return SourceDir() + "/assets/levels"; }

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::SetHaptics(haptics);
        engine::Random::Seed(5);
        content::SetLevelDirectory(LevelsDir());
        e = std::make_unique<engine::Engine>();
        engine::PhysicsWorld::Instance();
        engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
    }
    void TearDown() override {
        e.reset();
        content::SetLevelDirectory("");
        engine::Services::SetHaptics(nullptr);
    }

    // The scene of `file`, with its level UI.
    content::LevelScene Build(const content::LevelFile& file, int level = 1, bool bonus = false) {
        scene = content::BuildLevelSceneFrom(file, level, bonus);
        ui = scene.panels.ui;
        body = scene.panels.uiBody;
        cannonPanel = scene.panels.cannonPanel;
        return scene;
    }
    content::LevelFile Load(const std::string& name) {
        content::LevelFile file;
        std::string error;
        EXPECT_TRUE(content::LoadLevelFile(LevelsDir() + "/" + name, file, &error)) << error;
        return file;
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // The launch hand-over and the launch panel's strike at full power from behind.
    void Launch(float power = 1) {
        game::Player& p = *scene.player;
        ui->Push();
        const engine::Vector3 arrow = p.PartsManager()->Pelvis()->transform().position() + engine::Vector3(0, 0, -0.35f);
        p.PartsManager()->ExplosionForce(arrow - engine::Vector3(0, 0, 2), 12 * power, 5, 0);
    }
    // Holds the stick towards the finish's centre (the stick is inverted by the player).
    void SteerToCentre() {
        engine::Ref<game::Player> player = scene.player;
        scene.player->JoystickDirection = [player] {
            if (!player) return engine::Vector2(0);
            engine::Vector3 p = player->transform().position();
            engine::Vector2 d(p.x, p.z);
            float len = glm::length(d);
            return len > 1 ? d / len : d;
        };
    }
    bool Logged(const std::string& text) const { return capture.Has(text); }

    support::TempDataDir data;
    support::LogCapture capture;
    const std::string& dir = data.path;
    std::shared_ptr<engine::ScriptedHaptics> haptics = std::make_shared<engine::ScriptedHaptics>();
    std::unique_ptr<engine::Engine> e;
    game::UI* ui = nullptr;
    game::UIBody* body = nullptr;
    game::CannonPanel* cannonPanel = nullptr;
    content::LevelScene scene;
};

}  // namespace leveltest
