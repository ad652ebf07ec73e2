// Ragdoll figures: the cost of one physics step (one engine frame holding exactly one fixed step:
// the parts' speed records, steering, the Bullet step, collision callbacks, bone following) with 1,
// 10 and 50 dressed players falling onto a ground slab and breaking on it, and the heap
// allocations per step, split into those made with game code on the stack and the rest. Then ten
// dressed players lying still for 3 s against ten bare ragdolls at rest in raw Bullet, timed in turn
// in the same run: resting characters should cost about what resting Bullet bodies cost.
//
//   bench_ragdolls [--steps N] [--rest-only]
//
// Allocations are counted by a replaced global operator new; each one's call stack is recorded and
// symbolised after the run from the executable's own symbol table (nm), so no allocation happens
// while counting.
// The replaced operators below pair malloc with free; GCC cannot see that through the library's
// inline delete calls and warns about every one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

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
#include "content/characters/CharacterPrefab.h"
#include "content/course/CoursePrefabs.h"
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

// ---------------------------------------------------------------- allocation counting

namespace alloc {

constexpr int kDepth = 24;
constexpr std::size_t kMaxStacks = 200000;

struct Stack {
    int depth;
    void* frames[kDepth];
};

std::atomic<bool> recording{false};
thread_local bool inside = false;
std::size_t count = 0;
Stack* stacks = nullptr;  // fixed buffer, allocated before recording starts
std::size_t stored = 0;

void Note() {
    if (!recording.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    ++count;
    if (stacks && stored < kMaxStacks) {
        Stack& s = stacks[stored++];
        s.depth = backtrace(s.frames, kDepth);
    }
    inside = false;
}

}  // namespace alloc

void* operator new(std::size_t n) {
    alloc::Note();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    alloc::Note();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    alloc::Note();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    alloc::Note();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
    alloc::Note();
    std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// The executable's function symbols (demangled), to tell game code from the rest on a stack.
class Symbols {
public:
    Symbols() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* self) {
                static_cast<Symbols*>(self)->base_ = info->dlpi_addr;
                return 1;  // the first entry is the program itself
            },
            this);
        std::string cmd = "nm -C --defined-only " + std::filesystem::read_symlink("/proc/self/exe").string();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return;
        char line[4096];
        while (std::fgets(line, sizeof line, p)) {
            char* end = nullptr;
            unsigned long long a = std::strtoull(line, &end, 16);
            if (!end || end[0] != ' ' || !(end[1] == 'T' || end[1] == 't' || end[1] == 'W' || end[1] == 'w')) continue;
            std::string name = end + 3;
            if (!name.empty() && name.back() == '\n') name.pop_back();
            table_.emplace_back(a, std::move(name));
        }
        pclose(p);
        std::sort(table_.begin(), table_.end());
    }
    const std::string* Name(void* address) const {
        auto a = reinterpret_cast<std::uintptr_t>(address) - base_;
        auto it = std::upper_bound(table_.begin(), table_.end(), std::make_pair(static_cast<unsigned long long>(a), std::string("\x7f")));
        if (it == table_.begin()) return nullptr;
        return &std::prev(it)->second;
    }

private:
    std::uintptr_t base_ = 0;
    std::vector<std::pair<unsigned long long, std::string>> table_;
};

bool IsGameCode(const std::string& f) {
    return f.rfind("game::", 0) == 0 || f.rfind("content::", 0) == 0 ||
           f.find(" game::") != std::string::npos;  // e.g. "void game::..." never appears in nm output, kept for safety
}

struct Tally {
    std::size_t total = 0, game = 0;
    std::map<std::string, std::size_t> gameSites;  // innermost game function -> allocations
};

Tally Classify(const Symbols& syms, std::size_t from, std::size_t to) {
    Tally t;
    for (std::size_t i = from; i < to && i < alloc::stored; ++i) {
        ++t.total;
        const alloc::Stack& s = alloc::stacks[i];
        for (int k = 0; k < s.depth; ++k) {
            const std::string* name = syms.Name(s.frames[k]);
            if (name && IsGameCode(*name)) {
                ++t.game;
                ++t.gameSites[name->substr(0, 110)];
                break;
            }
        }
    }
    return t;
}

using Clock = std::chrono::steady_clock;

struct Phase {
    double microsPerStep = 0;
    std::size_t stackFrom = 0, stackTo = 0, steps = 0;
};

struct Run {
    Phase fall, impact;
    int broken = 0;
};

// The level services a dressed player talks to, in the current engine.
void MakeLevelServices() {
    engine::PhysicsWorld::Instance();
    engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
    engine::GameObject::Create("General").AddComponent<game::General>();
    engine::GameObject& uiObject = engine::GameObject::Create("UI");
    auto& ui = uiObject.AddComponent<game::UI>();
    ui.UIBody = &engine::GameObject::Create("UIBody", &uiObject.transform()).AddComponent<game::UIBody>();
    engine::GameObject::Create("ParticleManager").AddComponent<game::ParticleManager>();
    engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
}

Run Measure(int ragdolls, int steps) {
    Run run;
    engine::Random::Seed(11);
    engine::Engine e;
    MakeLevelServices();

    // A grid of players 2.5 m apart, 14 m above a slab: about 1.4 s of falling, then the impacts.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(ragdolls))));
    content::MakeGroundSlab({0, -0.5f, 0}, {side * 2.5f + 10, 1, side * 2.5f + 10});
    std::vector<game::Player*> players;
    for (int i = 0; i < ragdolls; ++i) {
        engine::Vector3 at{(i % side - side / 2.0f) * 2.5f, 14, (i / side - side / 2.0f) * 2.5f};
        players.push_back(content::SpawnPlayer(at).GetComponent<game::Player>());
    }
    e.Frame(0.02f);
    for (auto* p : players) p->Push();
    for (int i = 0; i < 10; ++i) e.Frame(0.02f);  // under way: the bodies left their kinematic pose

    auto phase = [&](Phase& ph, int n) {
        ph.stackFrom = alloc::stored;
        alloc::recording = true;
        auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) e.Frame(0.02f);  // one fixed step per frame
        auto t1 = Clock::now();
        alloc::recording = false;
        ph.stackTo = alloc::stored;
        ph.steps = static_cast<std::size_t>(n);
        ph.microsPerStep = std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
    };
    phase(run.fall, 40);           // still in the air
    for (int i = 0; i < 20; ++i) e.Frame(0.02f);
    phase(run.impact, steps);      // landing, breaking, armour flying, settling
    for (auto* p : players)
        for (auto* part : p->PartsManager()->Parts()) run.broken += part->IsSkeletion();
    return run;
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
    MakeLevelServices();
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
    alloc::stacks = static_cast<alloc::Stack*>(std::malloc(sizeof(alloc::Stack) * alloc::kMaxStacks));
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder before anything is counted

    bool restOnly = false;
    for (int i = 1; i < argc; ++i) restOnly = restOnly || std::strcmp(argv[i], "--rest-only") == 0;
    std::vector<std::pair<int, Run>> runs;
    if (!restOnly)
        for (int n : {1, 10, 50}) runs.emplace_back(n, Measure(n, steps));

    Symbols syms;
    std::printf("ragdolls  fall us/step  impact us/step  fall allocs/step (game)  impact allocs/step (game)  broken\n");
    std::map<std::string, std::size_t> sites;
    for (auto& [n, r] : runs) {
        Tally f = Classify(syms, r.fall.stackFrom, r.fall.stackTo);
        Tally i = Classify(syms, r.impact.stackFrom, r.impact.stackTo);
        std::printf("%8d  %12.1f  %14.1f  %15.1f (%5.2f)  %17.1f (%5.2f)  %6d\n", n, r.fall.microsPerStep,
                    r.impact.microsPerStep, double(f.total) / r.fall.steps, double(f.game) / r.fall.steps,
                    double(i.total) / r.impact.steps, double(i.game) / r.impact.steps, r.broken);
        for (auto& [site, k] : f.gameSites) sites["fall: " + site] += k;
        for (auto& [site, k] : i.gameSites) sites["impact: " + site] += k;
    }
    if (!sites.empty()) {
        std::printf("\ngame functions that allocated (innermost game frame, all runs):\n");
        for (auto& [site, k] : sites) std::printf("%8zu  %s\n", k, site.c_str());
    }
    std::free(alloc::stacks);
    MeasureRest(std::max(steps, 150));
    return 0;
}
