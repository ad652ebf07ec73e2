// Ragdoll figures: the cost of one physics step (one engine frame holding exactly one fixed step:
// the parts' speed records, steering, the Bullet step, collision callbacks, bone following) with 1,
// 10 and 50 dressed players falling onto a ground slab and breaking on it, and the heap
// allocations per step, split into those made with game code on the stack and the rest. Then ten
// dressed players lying still for 3 s against ten bare ragdolls at rest in raw Bullet, timed in turn
// in the same run: resting characters should cost about what resting Bullet bodies cost. And a
// fight in the air: the player carrying a weapon (its target search every step) with ten enemies
// drifting around it, all falling at the speed limit: the cost of a step and the allocations per
// step in steady drift (goal: none from game code).
//
//   bench_ragdolls [--steps N] [--rest-only] [--drift-only]
//
// Allocations are counted with bench/AllocationCounter.h.
#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "characters/Enemy.h"
#include "combat/SlowMoManager.h"
#include "combat/Weapon.h"
#include "content/weapons/CombatRig.h"
#include "content/weapons/WeaponTemplates.h"
#include "content/characters/CharacterPrefab.h"
#include "content/course/CoursePrefabs.h"
#include "PlayerGrid.h"
#include "RagdollKit.h"
#include "audio_fx/AudioManager.h"
#include "audio_fx/ParticleManager.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Paths.h"
#include "save/LoaderData.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    double microsPerStep = 0;
    std::size_t steps = 0;
    alloccount::Counts allocations;
};

struct Run {
    Phase fall, impact;
    int broken = 0;
};

Run Measure(int ragdolls, int steps) {
    Run run;
    engine::Random::Seed(11);
    engine::Engine e;
    std::vector<game::Player*> players = benchkit::DropPlayerGrid(e, ragdolls);

    auto phase = [&](Phase& ph, int n, int bucket) {
        alloccount::Counts before = alloccount::Bucket(bucket);
        alloccount::Start(bucket);
        auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) e.Frame(0.02f);  // one fixed step per frame
        auto t1 = Clock::now();
        alloccount::Stop();
        const alloccount::Counts& after = alloccount::Bucket(bucket);
        ph.allocations = {after.total - before.total, after.game - before.game, after.harness - before.harness};
        ph.steps = static_cast<std::size_t>(n);
        ph.microsPerStep = std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
    };
    phase(run.fall, 40, 0);           // still in the air
    for (int i = 0; i < 20; ++i) e.Frame(0.02f);
    phase(run.impact, steps, 1);      // landing, breaking, armour flying, settling
    for (auto* p : players)
        for (auto* part : p->PartsManager()->Parts()) run.broken += part->IsSkeletion();
    return run;
}

// The player and ten enemies pushed high above anything, the enemies drifting on a ring inside
// their band round the vertical axis, the player falling 20 m beside the band (out of the weapon's
// reach, so the search runs every step and finds nothing).
constexpr int kDriftBucket = 2;

struct Drift {
    Phase steady;
    const char* weapon = nullptr;  // the kind carried, or null when no kind has a weapon
    int enemies = 0;
};

Drift MeasureDrift(int steps) {
    Drift d;
    engine::Random::Seed(13);
    engine::Engine e;
    benchkit::MakeLevelServices();
    engine::GameObject::Create("SlowMoManager").AddComponent<game::SlowMoManager>();
    game::Player* player = content::SpawnPlayer({20, 1000, 0}).GetComponent<game::Player>();
    player->JoystickDirection = [] { return engine::Vector2(0); };
    content::BuildCombatRig(player);
    std::vector<game::Enemy*> enemies;
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 0.6283f;
        enemies.push_back(content::SpawnEnemy({4 * std::cos(a), 1000, 4 * std::sin(a)}).GetComponent<game::Enemy>());
    }
    e.Frame(0.02f);
    player->Push();
    for (auto* enemy : enemies) {
        enemy->Push();
        enemy->EnableSpeedUp();
    }
    for (int k = 1; k < game::WeaponEquipper::kWeaponKinds && !d.weapon; ++k)
        if (content::WeaponPrefabs()->Template(static_cast<game::WeaponEquipper::Weapons>(k))) {
            player->EquipWeapon(static_cast<game::WeaponEquipper::Weapons>(k));
            d.weapon = game::WeaponEquipper::WeaponName(static_cast<game::WeaponEquipper::Weapons>(k));
        }
    for (int i = 0; i < 120; ++i) e.Frame(0.02f);  // at the speed limit, drifting
    alloccount::Start(kDriftBucket);
    auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) e.Frame(0.02f);
    auto t1 = Clock::now();
    alloccount::Stop();
    d.steady.allocations = alloccount::Bucket(kDriftBucket);
    d.steady.steps = static_cast<std::size_t>(steps);
    d.steady.microsPerStep = std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
    for (auto* enemy : enemies) d.enemies += enemy != nullptr;
    if (d.weapon && !(player->_weaponEquipper->HasWeapon() && player->_weaponEquipper->FirstWeapon()->Target() == nullptr))
        d.weapon = nullptr;  // the weapon went or found a target: not the steady search this case is about
    return d;
}

bool PlayerAsleep(game::Player& p) {
    for (auto* part : p.PartsManager()->Parts())
        if (engine::Rigidbody* body = part ? part->Rigidbody() : nullptr; body && !body->IsSleeping()) return false;
    return true;
}

int RawAwake(btDiscreteDynamicsWorld& w) {
    int n = 0;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i)
        if (auto* b = btRigidBody::upcast(w.getCollisionObjectArray()[i]); b && b->getInvMass() > 0 && b->isActive()) ++n;
    return n;
}

// Ten dressed players dropped from 0.5 to 2.3 m with steering on, left until every part sleeps (at
// most a minute), then 3 s more; and ten bare ragdolls settled on the platform and copied into raw
// Bullet, left until they sleep there too. Then `steps` steps, each world stepped in turn.
void MeasureRest(int steps) {
    engine::Engine bareEngine;
    benchkit::Ground();
    benchkit::PlaceTen();
    bareEngine.RunFrames(1000, 0.02f);
    benchkit::RawTwin raw(engine::PhysicsWorld::Instance().bullet());
    float rawAsleepAt = -1;
    for (int i = 1; i <= 1500 && rawAsleepAt < 0; ++i) {
        raw.world.stepSimulation(0.02f, 0, 0.02f);
        if (RawAwake(raw.world) == 0) rawAsleepAt = static_cast<float>(i) * 0.02f;
    }

    engine::Random::Seed(5);
    engine::Engine e;
    benchkit::MakeLevelServices();
    content::MakeGroundSlab({0, -0.5f, 0}, {30, 1, 30});
    std::vector<game::Player*> players;
    for (int i = 0; i < 10; ++i) {
        engine::Vector3 at{static_cast<float>(i % 5) * 3 - 6, 0.5f + 0.2f * static_cast<float>(i), static_cast<float>(i / 5) * 3 - 1.5f};
        players.push_back(content::SpawnPlayer(at).GetComponent<game::Player>());
        players.back()->JoystickDirection = [] { return engine::Vector2(0); };
    }
    e.Frame(0.02f);
    for (auto* p : players) p->Push();
    float asleepAt = -1;
    for (int i = 1; i <= 3000 && asleepAt < 0; ++i) {
        e.Frame(0.02f);
        if (std::all_of(players.begin(), players.end(), [](game::Player* p) { return PlayerAsleep(*p); }))
            asleepAt = static_cast<float>(i) * 0.02f;
    }
    for (int i = 0; i < 150; ++i) {
        e.Frame(0.02f);
        raw.world.stepSimulation(0.02f, 0, 0.02f);
    }
    std::vector<double> dressed, bare;
    for (int i = 0; i < steps; ++i) {
        auto t0 = Clock::now();
        raw.world.stepSimulation(0.02f, 0, 0.02f);
        auto t1 = Clock::now();
        e.Frame(0.02f);
        auto t2 = Clock::now();
        bare.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        dressed.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto when = [](float t) {
        char text[32];
        if (t < 0)
            std::snprintf(text, sizeof text, "never");
        else
            std::snprintf(text, sizeof text, "%.1f s", t);
        return std::string(text);
    };
    double d = median(dressed), b = median(bare);
    std::printf("\nAt rest, 3 s after lying still, %d steps in turn (median per step):\n", steps);
    std::printf("  10 dressed players, whole engine frame: %7.1f us, %3d of %3d bodies awake, all asleep after %s\n", d,
                engine::PhysicsWorld::Instance().awakeBodyCount(), engine::PhysicsWorld::Instance().bodyCount(),
                when(asleepAt).c_str());
    std::printf("  10 bare ragdolls, raw Bullet step:      %7.1f us, %3d of %3d bodies awake, all asleep after %s\n", b,
                RawAwake(raw.world), raw.world.getNumCollisionObjects() - 1, when(rawAsleepAt).c_str());
    std::printf("  dressed at rest / bare raw Bullet at rest: %.2fx (goal: at most 1.5x)\n", d / b);
}

}  // namespace

int main(int argc, char** argv) {
    int steps = 100;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--steps") == 0) steps = std::max(1, std::atoi(argv[i + 1]));

    // Quiet, and away from the player's own save.
    engine::Log::SetSink([](const std::string&) {});
    char dir[] = "/tmp/ragfall-bench-ragdolls-XXXXXX";
    engine::Paths::SetPersistentDataPath(mkdtemp(dir));
    alloccount::Prepare();

    bool restOnly = false, driftOnly = false;
    for (int i = 1; i < argc; ++i) {
        restOnly = restOnly || std::strcmp(argv[i], "--rest-only") == 0;
        driftOnly = driftOnly || std::strcmp(argv[i], "--drift-only") == 0;
    }
    std::vector<std::pair<int, Run>> runs;
    if (!restOnly && !driftOnly)
        for (int n : {1, 10, 50}) runs.emplace_back(n, Measure(n, steps));
    const Drift drift = restOnly ? Drift{} : MeasureDrift(steps);

    if (!restOnly) {
        const alloccount::Counts& t = drift.steady.allocations;
        std::printf("player with %s and 10 drifting enemies, steady drift: %.1f us/step, %.2f allocs/step (%.2f from game code; goal 0)\n",
                    drift.weapon ? drift.weapon : "no weapon (no kind has one)", drift.steady.microsPerStep,
                    double(t.total) / drift.steady.steps, double(t.game) / drift.steady.steps);
        alloccount::PrintSites(kDriftBucket, stdout, "drift: ");
        if (driftOnly) return 0;
        std::printf("\n");
    }
    std::printf("ragdolls  fall us/step  impact us/step  fall allocs/step (game)  impact allocs/step (game)  broken\n");
    for (auto& [n, r] : runs) {
        const alloccount::Counts& f = r.fall.allocations;
        const alloccount::Counts& i = r.impact.allocations;
        std::printf("%8d  %12.1f  %14.1f  %15.1f (%5.2f)  %17.1f (%5.2f)  %6d\n", n, r.fall.microsPerStep,
                    r.impact.microsPerStep, double(f.total) / r.fall.steps, double(f.game) / r.fall.steps,
                    double(i.total) / r.impact.steps, double(i.game) / r.impact.steps, r.broken);
    }
    if (!runs.empty())
        std::printf("(steps here include the allocation counting; the split of a 50-ragdoll step into Bullet, platform\n"
                    " and game, against an older tree: scripts/profile-split.sh --baseline TREE build/bench_step)\n");
    if (!runs.empty()) {
        std::printf("\ngame functions that allocated (innermost game frame, all runs):\n");
        alloccount::PrintSites(0, stdout, "fall: ");
        alloccount::PrintSites(1, stdout, "impact: ");
    }
    MeasureRest(std::max(steps, 150));
    return 0;
}
