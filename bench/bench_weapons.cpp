// Weapon figures, in one run: for each weapon kind, the fight-test scene played with it headless,
// and the cost of its cut-scene's frames (physics steps, update, routines, tweens: a whole headless
// frame) from the hit to the weapon's removal, next to the frames of the flight before the pickup
// with no fight; then the cost of a flail's rope in a physics step (the same hand and ball with and
// without it).
//
//   bench_weapons [--runs N] [--steps N]
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/SceneBuilders.h"
#include "content/weapons/FightTestScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/NullRenderSystem.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"
#include "platform/storage/Paths.h"

using Clock = std::chrono::steady_clock;
using Weapons = game::WeaponEquipper::Weapons;

namespace {

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct FightFigures {
    double flightMedian = 0, flightWorst = 0;  // frames before the pickup
    double fightMedian = 0, fightWorst = 0;    // frames from the hit to the weapon's removal
    int fightFrames = 0;
    bool passed = false;
};

FightFigures PlayFight(Weapons kind) {
    FightFigures f;
    engine::Application::Reset();
    engine::Random::Seed(7);
    content::SetFightTestWeapon(kind);
    std::string phase = "flight";
    content::SetFightTestOutput([&](const std::string& line) {
        if (line.find("\"event\":\"pickup\"") != std::string::npos) phase = "armed";
        if (line.find("\"event\":\"hit\"") != std::string::npos) phase = "fight";
        if (line.find("\"event\":\"weapon_removed\"") != std::string::npos) phase = "after";
    });
    std::vector<double> flight, fight;
    {
        engine::Engine engine;
        engine.AddSystem<engine::ServicesSystem>();
        engine.AddSystem<engine::AudioSystem>(engine::AudioSystem::Output::Silent);
        engine.AddSystem<engine::NullRenderSystem>();
        engine.SetBuildList(content::MakeBuildList());
        engine.LoadSceneNow(engine::SceneManager::BuildIndexOf("fight-test"));
        for (int frame = 0; frame < 60 * 60 && !engine::Application::QuitRequested(); ++frame) {
            const std::string before = phase;
            const auto t0 = Clock::now();
            engine.Frame(1.0f / 60.0f);
            const double us = Micros(Clock::now() - t0);
            // A frame counts for the phase it started in (the first frames load the scene).
            if (before == "flight" && frame > 10) flight.push_back(us);
            if (before == "fight") fight.push_back(us);
        }
        f.passed = engine::Application::QuitRequested() && engine::Application::ExitCode() == 0;
        engine.SendApplicationQuit();
    }
    content::SetFightTestOutput(nullptr);
    content::SetFightTestWeapon(Weapons::None);
    f.flightMedian = Median(flight);
    f.flightWorst = flight.empty() ? 0 : *std::max_element(flight.begin(), flight.end());
    f.fightMedian = Median(fight);
    f.fightWorst = fight.empty() ? 0 : *std::max_element(fight.begin(), fight.end());
    f.fightFrames = static_cast<int>(fight.size());
    return f;
}

// Microseconds per physics step of a carried hand with a 0.6 kg ball hanging from it, with or without
// the rope between them (without it the ball only falls).
double StepCost(bool withRope, int steps) {
    engine::Engine engine;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
    engine::GameObject& hand = engine::GameObject::Create("hand");
    hand.transform().SetPosition({0, 5, 0});
    hand.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
    auto& body = hand.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(0.5f);
    engine::GameObject& ball = engine::GameObject::Create("ball");
    ball.transform().SetPosition({0, 4.2f, 0});
    ball.AddComponent<engine::Rigidbody>().SetMass(0.6f);
    if (withRope) {
        auto& rope = engine::GameObject::Create("chain", &hand.transform()).AddComponent<engine::Rope>();
        rope.endBody = ball.GetComponent<engine::Rigidbody>();
        rope.mass = 0.3f;
    }
    engine.RunFrames(5);
    const auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) {
        body.SetVelocity({std::sin(i * 0.05f) * 3, -2, 0});  // swung about while falling
        world.PhysicsStep(0.02f);
        world.AfterPhysicsStep();
    }
    return Micros(Clock::now() - t0) / steps;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, steps = 5000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--steps")) steps = std::max(100, std::atoi(argv[i + 1]));
    }
    // The scenes' progression store saves into a directory of this run's own.
    char dir[] = "/tmp/ragfall-bench-weapons-XXXXXX";
    if (mkdtemp(dir)) engine::Paths::SetPersistentDataPath(dir);
    std::printf("weapon            flight us/frame (median, worst)   cut-scene us/frame (median, worst)   frames  passed\n");
    for (int k = 1; k < game::WeaponEquipper::kWeaponKinds; ++k) {
        const auto kind = static_cast<Weapons>(k);
        FightFigures best;
        for (int r = 0; r < runs; ++r) {
            FightFigures f = PlayFight(kind);
            // The best of the runs: the least disturbed by the machine's other work.
            if (r == 0 || f.fightWorst < best.fightWorst) best = f;
        }
        std::printf("%-16s  %8.0f %8.0f                      %8.0f %8.0f                      %5d  %s\n",
                    game::WeaponEquipper::WeaponName(kind), best.flightMedian, best.flightWorst, best.fightMedian,
                    best.fightWorst, best.fightFrames, best.passed ? "yes" : "no");
    }
    const double without = StepCost(false, steps), with = StepCost(true, steps);
    std::printf("\nrope: a physics step of a hand and ball %.1f us without the rope, %.1f us with it: the rope costs %.1f us a step\n",
                without, with, with - without);
    engine::Services::Shutdown();
    return 0;
}
