#pragma once
// A level-like fixture for the character tests: a fresh engine with the physics world, a progression
// store on a fresh data directory, the UI with its break counter, the effect pool, the sound list and
// the level hub; helpers to spawn the prefabs and to drop a player.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio_fx/AudioManager.h"
#include "audio_fx/ParticleManager.h"
#include "characters/ArmourPool.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "content/characters/CharacterPrefab.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/ScriptedHaptics.h"
#include "platform/services/Services.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "save/LoaderData.h"
#include "support/LogCapture.h"
#include "support/TempDataDir.h"

namespace chartest {

// A fresh persistent data directory for the progression store.
using DataDir = support::TempDataDir;
using support::LogCapture;

// The level services a character talks to.
struct Level {
    DataDir data;
    std::shared_ptr<engine::ScriptedHaptics> haptics = std::make_shared<engine::ScriptedHaptics>();
    std::unique_ptr<engine::Engine> engine;
    game::LoaderData* store = nullptr;
    game::UI* ui = nullptr;
    game::UIBody* body = nullptr;
    game::ParticleManager* particles = nullptr;
    game::ArmourPool* armour = nullptr;
    game::AudioManager* audio = nullptr;
    game::General* hub = nullptr;

    explicit Level(bool withServices = true) {
        engine::Services::SetHaptics(haptics);
        engine::Random::Seed(7);
        engine = std::make_unique<engine::Engine>();
        engine::PhysicsWorld::Instance();
        store = &engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
        if (!withServices) return;
        engine::GameObject& uiObject = engine::GameObject::Create("UI");
        ui = &uiObject.AddComponent<game::UI>();
        body = &engine::GameObject::Create("UIBody", &uiObject.transform()).AddComponent<game::UIBody>();
        ui->UIBody = body;
        particles = &engine::GameObject::Create("ParticleManager").AddComponent<game::ParticleManager>();
        armour = &engine::GameObject::Create("ArmourPool").AddComponent<game::ArmourPool>();
        audio = &engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
        hub = &engine::GameObject::Create("General").AddComponent<game::General>();
    }
    ~Level() {
        engine.reset();
        engine::Services::SetHaptics(nullptr);
    }

    void Frames(int n) { engine->RunFrames(n); }
    bool RunUntil(const std::function<bool()>& done, float seconds) { return engine->RunUntil(done, seconds); }
};

inline game::Player& SpawnPlayer(const engine::Vector3& feet) {
    return *content::SpawnPlayer(feet).GetComponent<game::Player>();
}

inline std::vector<game::PartOfBody*> Parts(game::Human& h) {
    const game::PartList parts = h.PartsManager()->Parts();
    return {parts.begin(), parts.end()};
}

inline int BrokenCount(game::Human& h) {
    int n = 0;
    for (auto* p : Parts(h))
        if (p->IsSkeletion()) ++n;
    return n;
}

// Wears skin `skins[i]` on body part i in the store (missing entries: dummy).
inline void Wear(game::LoaderData& store, const std::vector<int>& skins) {
    auto& worn = store.SelectedSkin().selectedParts;
    worn.resize(15);
    for (std::size_t i = 0; i < 15; ++i) worn[i] = i < skins.size() ? skins[i] : 0;
}

}  // namespace chartest
