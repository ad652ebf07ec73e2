#pragma once
// The dressed-player workload that bench_ragdolls and bench_step share: the level services a player
// talks to, and a grid of players 2.5 m apart dropped from 14 m onto a slab (about 1.4 s of falling,
// then landing and breaking). Written against what the engine has offered since the benchmarks
// began, so scripts/profile-split.sh can build bench_step against an older tree as well.
#include <cmath>
#include <vector>

#include "audio_fx/AudioManager.h"
#include "audio_fx/ParticleManager.h"
#include "characters/Player.h"
#include "content/characters/CharacterPrefab.h"
#include "content/course/CoursePrefabs.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "save/LoaderData.h"

namespace benchkit {

// The level services a dressed player talks to, in the current engine.
inline void MakeLevelServices() {
    engine::PhysicsWorld::Instance();
    engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
    engine::GameObject::Create("General").AddComponent<game::General>();
    engine::GameObject& uiObject = engine::GameObject::Create("UI");
    auto& ui = uiObject.AddComponent<game::UI>();
    ui.UIBody = &engine::GameObject::Create("UIBody", &uiObject.transform()).AddComponent<game::UIBody>();
    engine::GameObject::Create("ParticleManager").AddComponent<game::ParticleManager>();
    engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
}

// The services, the slab and `ragdolls` players, pushed and ten frames under way (the bodies have
// left their kinematic pose); one fixed step per frame of 0.02 s from here on.
inline std::vector<game::Player*> DropPlayerGrid(engine::Engine& e, int ragdolls) {
    MakeLevelServices();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(ragdolls))));
    content::MakeGroundSlab({0, -0.5f, 0}, {side * 2.5f + 10, 1, side * 2.5f + 10});
    std::vector<game::Player*> players;
    for (int i = 0; i < ragdolls; ++i) {
        engine::Vector3 at{(i % side - side / 2.0f) * 2.5f, 14, (i / side - side / 2.0f) * 2.5f};
        players.push_back(content::SpawnPlayer(at).GetComponent<game::Player>());
    }
    e.Frame(0.02f);
    for (auto* p : players) p->Push();
    for (int i = 0; i < 10; ++i) e.Frame(0.02f);
    return players;
}

}  // namespace benchkit
