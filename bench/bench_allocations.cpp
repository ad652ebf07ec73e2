// Heap allocations of whole autoplayed levels, headless, counted per fixed step and per frame once
// a level has started (its first frame is its load), with the game functions that made them. The
// run plays in this process as `ragfall --headless --autoplay` does: same systems, same bot, same
// seed. Exit status 1 when game code allocated in any fixed step of play, 0 when it did not.
//
//   bench_allocations [--levels 1-1] [--seed 1] [--strict]
//
// --strict fails on game allocations anywhere in the frames of play, not only in fixed steps.
// The counting itself is bench/AllocationCounter.h (docs/architecture.md says how to use it).
#include "AllocationCounter.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "content/SceneBuilders.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/NullRenderSystem.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/AdvertisingOverlay.h"

namespace {

constexpr int kFrameBucket = 0, kStepBucket = 1, kLoadBucket = 2;

// A scene switch at the end of a frame builds the next scene: that is loading, not play.
bool g_switching = false;
struct SwitchWatch : engine::System {
    void SceneUnloaded() override { g_switching = true; }
};

int ChooseBucket() {
    if (g_switching) return kLoadBucket;
    return engine::Engine::Exists() && engine::Engine::Current().inFixedStep() ? kStepBucket : kFrameBucket;
}

}  // namespace

int main(int argc, char** argv) {
    AutoplayOptions options;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--strict")) strict = true;
        if (i + 1 >= argc) continue;
        if (!std::strcmp(argv[i], "--seed")) options.seed = static_cast<std::uint32_t>(std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--levels") &&
            std::sscanf(argv[i + 1], "%d-%d", &options.firstLevel, &options.lastLevel) < 2)
            options.lastLevel = options.firstLevel;
    }

    engine::Log::SetSink([](const std::string&) {});
    char dir[] = "/tmp/ragfall-bench-allocations-XXXXXX";
    engine::Paths::SetPersistentDataPath(mkdtemp(dir));
    engine::PreferenceStore::Reload();
    engine::Random::Seed(options.seed);
    alloccount::Prepare();
    alloccount::Chooser(ChooseBucket);

    long playFrames = 0, playSteps = 0;
    int result = 1;
    {
        engine::Engine engine;
        engine.AddSystem<engine::ServicesSystem>();
        engine.AddSystem<engine::AudioSystem>(engine::AudioSystem::Output::Silent);
        engine.AddSystem<engine::NullRenderSystem>();
        engine.AddSystem<SwitchWatch>();
        engine::AdvertisingOverlay::Create();
        engine.SetBuildList(content::MakeBuildList());
        engine.LoadSceneNow(0);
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
            engine.Frame(1.0f / 60.0f);
            alloccount::Stop();
            if (playing) {
                ++playFrames;
                playSteps += engine.fixedStepCount() - steps;
            }
            bot.AfterFrame();
        }
        result = bot.ExitStatus();
        engine.SendApplicationQuit();
        engine::Services::Shutdown();
    }

    const alloccount::Counts& f = alloccount::Bucket(kFrameBucket);
    const alloccount::Counts& s = alloccount::Bucket(kStepBucket);
    auto per = [](std::size_t n, long d) { return d > 0 ? static_cast<double>(n) / static_cast<double>(d) : 0.0; };
    std::printf("Autoplayed levels %d-%d, seed %u, headless (bot: %s): %ld frames and %ld fixed steps of play\n",
                options.firstLevel, options.lastLevel, options.seed, result == 0 ? "won" : "did not win", playFrames,
                playSteps);
    std::printf("  in fixed steps:        %8zu allocations (%.2f a step), game code %zu (%.3f a step), bot %zu\n",
                s.total, per(s.total, playSteps), s.game, per(s.game, playSteps), s.harness);
    std::printf("  in the rest of frames: %8zu allocations (%.2f a frame), game code %zu (%.3f a frame), bot %zu\n",
                f.total, per(f.total, playFrames), f.game, per(f.game, playFrames), f.harness);
    if (s.game) {
        std::printf("\ngame functions that allocated in fixed steps (innermost game frame):\n");
        alloccount::PrintSites(kStepBucket, stdout);
    }
    if (f.game) {
        std::printf("\ngame functions that allocated in the rest of frames:\n");
        alloccount::PrintSites(kFrameBucket, stdout);
    }
    bool failed = s.game > 0 || (strict && f.game > 0);
    std::printf("\n%s\n", failed ? "FAILED: game code allocates during play" : "passed: no game allocation during play");
    return failed ? 1 : 0;
}
