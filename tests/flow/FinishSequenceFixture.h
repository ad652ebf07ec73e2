#pragma once
// A small level for the finish-sequence tests: a fresh engine with physics, a progression store on
// a fresh data directory, the UI with its break counter, the sound list and the hub, plus a log
// capture. Tests add the pieces they need (player, cannon, finish zone, cameras).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio_fx/AudioManager.h"
#include "characters/Player.h"
#include "content/characters/CharacterPrefab.h"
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

namespace flowtest {

class FinishSequenceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::SetHaptics(haptics);
        engine::Random::Seed(11);
        e = std::make_unique<engine::Engine>();
        engine::PhysicsWorld::Instance();
        engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
        engine::GameObject& uiObject = engine::GameObject::Create("UI");
        ui = &uiObject.AddComponent<game::UI>();
        body = &engine::GameObject::Create("UIBody", &uiObject.transform()).AddComponent<game::UIBody>();
        ui->UIBody = body;
        audio = &engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
        hub = &engine::GameObject::Create("General").AddComponent<game::General>();
    }
    void TearDown() override {
        e.reset();
        engine::Services::SetHaptics(nullptr);
    }

    // A player of the character prefab, standing at `feet`, known to the hub.
    game::Player& AddPlayer(const engine::Vector3& feet = engine::Vector3(0)) {
        player = content::SpawnPlayer(feet).GetComponent<game::Player>();
        hub->Player = player;
        return *player;
    }
    // A bare player component on an empty object: enough for what only reads its position.
    game::Player& AddBarePlayer(const engine::Vector3& at) {
        engine::GameObject& o = engine::GameObject::Create("Player");
        o.transform().SetPosition(at);
        player = &o.AddComponent<game::Player>();
        hub->Player = player;
        return *player;
    }
    bool Logged(const std::string& text) const { return capture.Has(text); }
    void Frames(int n) { e->RunFrames(n); }
    bool RunUntil(const std::function<bool()>& done, float seconds) { return e->RunUntil(done, seconds); }

    support::TempDataDir data;
    support::LogCapture capture;
    const std::string& dir = data.path;
    std::shared_ptr<engine::ScriptedHaptics> haptics = std::make_shared<engine::ScriptedHaptics>();
    std::unique_ptr<engine::Engine> e;
    game::UI* ui = nullptr;
    game::UIBody* body = nullptr;
    game::AudioManager* audio = nullptr;
    game::General* hub = nullptr;
    game::Player* player = nullptr;
};

}  // namespace flowtest
