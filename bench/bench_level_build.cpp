// Time to read and build a level of N course pieces (and run its first frame, where the pieces wake
// and join the physics world), up to the level file's cap on pieces: it should grow linearly with N.
//
//   bench_level_build [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Paths.h"
#include "save/LoaderData.h"

namespace {

// A course of `pieces` entries cycling through the kinds, spread over the height and off the axis.
std::string LevelText(int pieces) {
    static const char* kinds[] = {
        R"("prefab": "GroundSlab", "size": [2, 0.5, 2])",
        R"("prefab": "SawRing", "radius": 1.2, "blades": 2)",
        R"("prefab": "Glass", "size": [2, 0.2, 2], "looseBlocks": 2, "shards": 6)",
        R"("prefab": "WoodRing", "radius": 1.5, "shards": 6)",
        R"("prefab": "Spikes", "size": [1, 1, 1])",
        R"("prefab": "PhysicObstacle", "size": [1, 1, 1])",
        R"("prefab": "DeathTrigger", "size": [2, 2, 2])",
        R"("prefab": "SoftLanding", "size": [2, 0.5, 2])",
        R"("prefab": "FistPad", "size": [1, 0.3, 1])",
    };
    std::string course;
    for (int i = 0; i < pieces; ++i) {
        const float y = -60 + 550.0f * static_cast<float>(i) / static_cast<float>(pieces);
        const float x = static_cast<float>((i * 7) % 40) - 20;
        const float z = static_cast<float>((i * 13) % 40) - 20;
        if (i) course += ",\n";
        course += "{" + std::string(kinds[i % 9]) + R"(, "position": [)" + std::to_string(x) + ", " +
                  std::to_string(y) + ", " + std::to_string(z) + "]}";
    }
    return R"({"GameSettings": {"AutoPush": true}, "launch": {"position": [0, 500, -4]},
               "spawnPoints": {"player": [0, 500, -4]}, "course": [)" +
           course + "]}";
}

// A shipped course repeated until it has `pieces` entries: copies stand in the same places.
std::string RepeatedText(int pieces) {
    std::ifstream in(std::string(RAGFALL_SOURCE_DIR) + "/assets/levels/level1.json");
    nlohmann::json level = nlohmann::json::parse(in);
    const nlohmann::json course = level["course"];
    level["course"] = nlohmann::json::array();
    for (int i = 0; i < pieces; ++i) level["course"].push_back(course[static_cast<std::size_t>(i) % course.size()]);
    return level.dump();
}

void Build(benchmark::State& state, const std::string& text, int pieces) {
    char pattern[] = "/tmp/bench_level_build_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    engine::Paths::SetPersistentDataPath(dir);
    engine::Log::SetSink([](const std::string&) {});
    double teardown = 0;
    for (auto _ : state) {
        auto e = std::make_unique<engine::Engine>();
        engine::PhysicsWorld::Instance();
        engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
        content::LevelFile file;
        std::string error;
        if (!content::ParseLevelFile(text, "bench.json", file, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        content::BuildLevelSceneFrom(file, 2);
        e->Frame(1 / 60.f);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        e.reset();  // the scene's teardown, as at a scene change
        teardown += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["teardown_s"] = teardown;
    state.counters["pieces"] = pieces;
    state.counters["us_per_piece"] =
        benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}
void BuildLevel(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    Build(state, LevelText(pieces), pieces);
}
void BuildRepeatedLevel(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    Build(state, RepeatedText(pieces), pieces);
}
BENCHMARK(BuildLevel)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BuildRepeatedLevel)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
