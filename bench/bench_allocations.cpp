// Heap allocations of whole autoplayed levels, headless, counted per fixed step and per frame once
// a level has started (its first frame is its load), with the game functions that made them. Each
// run of levels plays in this process as `ragfall --headless --autoplay --levels A-B` does: same
// systems, same bot, same seed, a fresh engine and data directory. Exit status 1 when game code
// allocated in any fixed step of play (or a level was not won), 0 when it did not.
//
//   bench_allocations [--levels LIST] [--seed 1] [--render [WxH]] [--strict] [--callees | --innermost]
//                     [--platform] [--stacks N] [--frame-stacks N] [--stacks-of NAME] [--verbose]
//
// LIST is ranges and levels separated by commas ("1-3,7,40"); the default is a set that holds
// glass, saws, every weapon kind, standing and dropped enemies, every laser, fans, coins, parachutes
// and a clone portal. --strict fails on game allocations anywhere in the frames of play, not only
// in fixed steps. --render draws every frame with the game's GL renderer in a hidden window
// (offscreen unless SDL_VIDEODRIVER says otherwise; 270x480 unless given) instead of the headless
// renderer, and counts what drawing allocates in a row of its own. --callees also names, under each game site, the functions it called that
// allocated (what to change); --innermost names the innermost function that allocated instead.
// --platform lists the platform's own allocations by their innermost engine:: function; --stacks N
// prints the whole call stacks of the first N game allocations in fixed steps, --frame-stacks N
// those in the rest of the frames; --stacks-of NAME keeps only those whose game site's name holds NAME.
// --verbose keeps the game's log lines on stderr.
// The counting itself is bench/AllocationCounter.h (docs/architecture.md says how to use it).
#include "AllocationCounter.h"

#include <stdlib.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "content/SceneBuilders.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/NullRenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/AdvertisingOverlay.h"
#include "save/LoaderData.h"

namespace {

constexpr int kFrameBucket = 0, kStepBucket = 1, kLoadBucket = 2, kDrawBucket = 3;

// A scene switch at the end of a frame checks the next scene's file, tears the old scene down and
// builds the next: that is loading, not play (every scene's check is wrapped to say it began).
bool g_switching = false;
struct SwitchWatch : engine::System {
    void SceneUnloaded() override { g_switching = true; }
};

// The game's renderer, its drawing and swap counted apart from the rest of the frame.
bool g_drawing = false;
class CountedRenderSystem : public engine::GLRenderSystem {
public:
    using GLRenderSystem::GLRenderSystem;
    void Render() override {
        g_drawing = true;
        GLRenderSystem::Render();
        g_drawing = false;
    }
    void EndFrame() override {
        g_drawing = true;
        GLRenderSystem::EndFrame();
        g_drawing = false;
    }
};

constexpr const char* kDefaultLevels = "1,5,6,7,9,25,26,40";

// "1-3,7" -> {1,3},{7,7}; empty on a malformed list.
std::vector<std::pair<int, int>> ParseLevels(const char* text) {
    std::vector<std::pair<int, int>> out;
    std::string list = text;
    std::size_t at = 0;
    while (at <= list.size()) {
        std::size_t comma = list.find(',', at);
        std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int a = 0, b = 0;
        char extra = 0;
        int n = std::sscanf(item.c_str(), "%d-%d%c", &a, &b, &extra);
        if (n == 1) b = a;
        if (n < 1 || n > 2 || a < 1 || b < a || b > 40) return {};
        out.emplace_back(a, b);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

struct Played {
    long frames = 0, steps = 0;
    bool won = true;
};

// One bot run over levels first..last from a fresh engine and data directory, counting frames of play.
void PlayRun(int first, int last, std::uint32_t seed, engine::Window* window, Played& played) {
    char dir[] = "/tmp/ragfall-bench-allocations-XXXXXX";
    engine::Paths::SetPersistentDataPath(mkdtemp(dir));
    engine::PreferenceStore::Reload();
    engine::Random::Seed(seed);
    AutoplayOptions options;
    options.firstLevel = first;
    options.lastLevel = last;
    options.seed = seed;
    engine::Engine engine;
    engine.AddSystem<engine::ServicesSystem>();
    engine.AddSystem<engine::AudioSystem>(engine::AudioSystem::Output::Silent);
    if (window)
        engine.AddSystem<CountedRenderSystem>(window);
    else
        engine.AddSystem<engine::NullRenderSystem>();
    engine.AddSystem<SwitchWatch>();
    engine::AdvertisingOverlay::Create();
    std::vector<engine::SceneEntry> scenes = content::MakeBuildList();
    for (engine::SceneEntry& entry : scenes) {
        auto check = std::move(entry.check);
        entry.check = [check](std::string& error) {
            g_switching = true;
            return !check || check(error);
        };
    }
    engine.SetBuildList(std::move(scenes));
    engine.LoadSceneNow(0);
    // Play starts at `first`, as `ragfall --levels` does: the start scene's store takes it and saves it.
    if (game::LoaderData* store = game::LoaderData::Instance.get()) {
        store->SetLevel(first);
        store->Save();
    }
    std::ostringstream botLog;
    AutoplayBot bot(options, botLog);
    std::string scene;
    long framesInScene = 0;
    while (!bot.Done() && engine.unscaledTime() < 3600) {
        std::string now = engine::SceneManager::GetActiveScene().name;
        framesInScene = now == scene ? framesInScene + 1 : 0;
        scene = now;
        bool playing = scene.rfind("Level", 0) == 0 && framesInScene > 0;
        auto steps = engine.fixedStepCount();
        g_switching = false;
        if (playing) alloccount::Start();
        if (window) window->PollEvents();
        engine.Frame(1.0f / 60.0f);
        alloccount::Stop();
        if (playing) {
            ++played.frames;
            played.steps += engine.fixedStepCount() - steps;
        }
        bot.AfterFrame();
    }
    played.won = played.won && bot.ExitStatus() == 0;
    engine.SendApplicationQuit();
    engine::Services::Shutdown();
}

int ChooseBucket() {
    if (g_switching) return kLoadBucket;
    if (g_drawing) return kDrawBucket;
    return engine::Engine::Exists() && engine::Engine::Current().inFixedStep() ? kStepBucket : kFrameBucket;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t seed = 1;
    bool strict = false, callees = false, verbose = false, platform = false;
    std::size_t stacks = 0;
    int stackBucket = kStepBucket;
    std::string stacksOf;
    const char* levelsText = kDefaultLevels;
    bool render = false;
    int renderWidth = 270, renderHeight = 480;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--render")) {
            render = true;
            if (i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &renderWidth, &renderHeight) == 2) ++i;
            if (renderWidth < 16 || renderHeight < 16 || renderWidth > 4096 || renderHeight > 4096) {
                std::fprintf(stderr, "bench_allocations: --render wants a size WxH from 16x16 to 4096x4096, not \"%s\"\n",
                             argv[i]);
                return 2;
            }
        }
        if (!std::strcmp(argv[i], "--strict")) strict = true;
        if (!std::strcmp(argv[i], "--verbose")) verbose = true;
        if (!std::strcmp(argv[i], "--platform")) platform = true;
        if (!std::strcmp(argv[i], "--callees")) callees = true;
        if (!std::strcmp(argv[i], "--innermost")) callees = true, alloccount::InnermostCallees(true);
        if (i + 1 >= argc) continue;
        if (!std::strcmp(argv[i], "--seed")) seed = static_cast<std::uint32_t>(std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--levels")) levelsText = argv[i + 1];
        if (!std::strcmp(argv[i], "--stacks") || !std::strcmp(argv[i], "--frame-stacks")) {
            stacks = static_cast<std::size_t>(std::max(0, std::atoi(argv[i + 1])));
            stackBucket = !std::strcmp(argv[i], "--frame-stacks") ? kFrameBucket : kStepBucket;
        }
        if (!std::strcmp(argv[i], "--stacks-of")) stacksOf = argv[i + 1];
    }
    const auto runs = ParseLevels(levelsText);
    if (runs.empty()) {
        std::fprintf(stderr, "bench_allocations: --levels wants levels 1-40 as ranges and numbers separated by commas "
                             "(\"1-3,7\"), not \"%s\"\n", levelsText);
        return 2;
    }

    // Lines are formatted as in the shipped game (info and up, no sink: a sink would make every
    // debug line format, and allocate); the game's stderr goes away unless --verbose.
    if (!verbose && !std::freopen("/dev/null", "w", stderr)) std::fprintf(stdout, "(stderr stays open)\n");
    engine::Window window;
    if (render) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowOptions options;
        options.width = renderWidth;
        options.height = renderHeight;
        options.hidden = true;
        options.vsync = false;
        options.highDpi = false;
        options.resizable = false;
        if (!window.Open(options)) {
            std::fprintf(stdout, "bench_allocations: no GL window for --render (SDL_VIDEODRIVER=%s)\n",
                         std::getenv("SDL_VIDEODRIVER"));
            return 2;
        }
    }
    alloccount::Prepare();
    alloccount::Chooser(ChooseBucket);
    if (stacks) alloccount::TraceStacks(stackBucket, stacks, stacksOf);
    Played played;
    for (auto [first, last] : runs) PlayRun(first, last, seed, render ? &window : nullptr, played);

    const alloccount::Counts& f = alloccount::Bucket(kFrameBucket);
    const alloccount::Counts& s = alloccount::Bucket(kStepBucket);
    const alloccount::Counts& d = alloccount::Bucket(kDrawBucket);
    auto per = [](std::size_t n, long d) { return d > 0 ? static_cast<double>(n) / static_cast<double>(d) : 0.0; };
    char drawn[64] = "headless";
    if (render) std::snprintf(drawn, sizeof drawn, "drawn at %dx%d", renderWidth, renderHeight);
    std::printf("Autoplayed levels %s, seed %u, %s (bot: %s): %ld frames and %ld fixed steps of play\n", levelsText,
                seed, drawn, played.won ? "won every level" : "did not win every level", played.frames, played.steps);
    std::printf("                    allocations    game code     platform      bot\n");
    auto row = [&](const char* what, const alloccount::Counts& c, long d) {
        std::printf("  %-16s %9zu %9zu %7.3f %9zu %7.3f %6zu\n", what, c.total, c.game, per(c.game, d),
                    c.total - c.game - c.harness, per(c.total - c.game - c.harness, d), c.harness);
    };
    row("fixed steps", s, played.steps);
    row("rest of frames", f, played.frames);
    if (render) row("drawing", d, played.frames);
    alloccount::Counts whole;
    for (const alloccount::Counts* c : {&s, &f, &d}) {
        whole.total += c->total;
        whole.game += c->game;
        whole.harness += c->harness;
    }
    row("whole frames", whole, played.frames);
    std::printf("  (counts, then a step or a frame)\n");
    if (s.library + f.library + d.library)
        std::printf("  of the platform's, made inside a library it called (the GL driver compiling a shader variant on "
                    "its first use): %zu in steps, %zu in the rest of frames, %zu drawing\n",
                    s.library, f.library, d.library);
    auto sites = [&](int bucket) {
        if (callees)
            alloccount::PrintCallees(bucket, stdout);
        else
            alloccount::PrintSites(bucket, stdout);
    };
    if (s.game) {
        std::printf("\ngame functions that allocated in fixed steps (innermost game frame):\n");
        sites(kStepBucket);
    }
    if (f.game) {
        std::printf("\ngame functions that allocated in the rest of frames:\n");
        sites(kFrameBucket);
    }
    if (d.game) {
        std::printf("\ngame functions that allocated while drawing:\n");
        sites(kDrawBucket);
    }
    if (platform) {
        std::printf("\nplatform functions that allocated in fixed steps (innermost engine:: frame, no game code):\n");
        alloccount::PrintPlatformSites(kStepBucket, stdout);
        std::printf("\nplatform functions that allocated in the rest of frames:\n");
        alloccount::PrintPlatformSites(kFrameBucket, stdout);
        if (render) {
            std::printf("\nplatform functions that allocated while drawing:\n");
            alloccount::PrintPlatformSites(kDrawBucket, stdout);
        }
    }
    if (stacks && alloccount::Bucket(stackBucket).game) {
        std::printf("\nwhole stacks of the first game allocations in %s:\n",
                    stackBucket == kStepBucket ? "fixed steps" : "the rest of frames");
        alloccount::PrintStacks(stdout);
    }
    const bool gameInFrames = f.game > 0 || d.game > 0;
    bool failed = s.game > 0 || (strict && gameInFrames) || !played.won;
    std::printf("\n%s\n", !played.won                       ? "FAILED: the bot did not win every level"
                           : s.game > 0 || (strict && gameInFrames) ? "FAILED: game code allocates during play"
                                                                  : "passed: no game allocation during play");
    return failed ? 1 : 0;
}
