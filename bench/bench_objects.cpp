// What the level objects cost. Two figures:
//
// 1. Headless, one core: the frame cost of a level (level 1's course, the player launched and
//    steered to the finish) with 20 lasers and 5 fan tubes on its route against the same level
//    without them, and the heap allocations of the lasers' rays and the fan tubes' overlap queries
//    (counted around those calls alone; the goal is none).
// 2. Rendered (GL, 540x960): a 40-storey level drawn while the camera falls down it, every piece
//    with an Inactiver against none: the renderers drawn per frame and the frame time.
//
//   build/bench_objects [--frames N] [--skip-render]
//   SDL_VIDEODRIVER=offscreen build/bench_objects       (the render part without an X server)
// Counting allocations replaces the global operator new with malloc; g++ 12 then warns at every
// inlined delete in this file that free meets a pointer from `new`, which is what the pair does.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "content/course/CoursePrefabs.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "level_objects/FanTube.h"
#include "level_objects/Inactiver.h"
#include "level_objects/Laser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Window.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "save/LoaderData.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

std::string SourceLevels() {
    std::error_code ec;
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "assets/levels/level1.json")) return (dir / "assets/levels").string();
    return "assets/levels";
}

struct Figures {
    double msPerFrame = 0;
    long allocationsPerFrame = 0;
    long queryAllocations = 0;  // inside the lasers' and fan tubes' own queries
    long queryCalls = 0;
};

// The lasers across and beside the route, and the fan tubes flanking it, every 20 m down the course.
void AddObjects(content::LevelFile& file) {
    for (int i = 0; i < 20; ++i) {
        content::LevelObject laser;
        laser.kind = i % 4 == 3 ? content::ObjectKind::ThickLaser : content::ObjectKind::Laser;
        laser.laserType = i % 4;
        laser.position = {-4, 470 - 24.0f * static_cast<float>(i), i % 2 ? 0.6f : -0.6f};
        laser.euler = {0, 90, 0};
        laser.distance = 8;
        laser.radius = 0.3f;
        laser.path = "bench.lasers";
        file.objects.push_back(laser);
    }
    for (int i = 0; i < 5; ++i) {
        content::LevelObject tube;
        tube.kind = content::ObjectKind::FanTube;
        tube.position = {0, 440 - 100.0f * static_cast<float>(i), 0};
        tube.count = 2;
        tube.spacing = 4;
        tube.distance = 10;
        tube.radius = 1.2f;
        tube.power = 30;
        tube.path = "bench.fans";
        file.objects.push_back(tube);
    }
}

Figures RunLevel(bool withObjects, int frames) {
    char pattern[] = "/tmp/bench_objects_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    engine::Paths::SetPersistentDataPath(dir);
    engine::Paths::SetDataPath(dir);
    engine::PreferenceStore::Reload();
    Figures out;
    {
        engine::Random::Seed(5);
        content::SetLevelDirectory(SourceLevels());
        content::LevelFile file;
        std::string error;
        if (!content::LoadLevelFile(content::LevelFilePath(1), file, &error)) {
            std::fprintf(stderr, "bench_objects: %s\n", error.c_str());
            return out;
        }
        if (withObjects) AddObjects(file);
        engine::Engine e;
        engine::PhysicsWorld::Instance();
        engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
        // Built as level 2: level 1's tutorial would hold the flight for a tap.
        content::LevelScene scene = content::BuildLevelSceneFrom(file, 2);
        e.RunFrames(2);
        // The launch hand-over and a strike from behind, then the stick held towards the finish.
        game::Player& p = *scene.player;
        scene.panels.ui->Push();
        const Vector3 pelvis = p.PartsManager()->Pelvis()->transform().position();
        p.PartsManager()->ExplosionForce(pelvis - Vector3(0, 0, 2.35f), 12, 5, 0);
        engine::Ref<game::Player> player = &p;
        p.JoystickDirection = [player] {
            if (!player) return engine::Vector2(0);
            Vector3 at = player->transform().position();
            engine::Vector2 d(at.x, at.z);
            float len = glm::length(d);
            return len > 1 ? d / len : d;
        };
        e.RunFrames(60);  // past the launch's own one-off work
        auto lasers = engine::FindObjectsOfType<game::Laser>();
        auto tubes = engine::FindObjectsOfType<game::FanTube>();
        const long before = g_allocations.load();
        const auto t0 = Clock::now();
        e.RunFrames(frames);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        out.allocationsPerFrame = (g_allocations.load() - before) / frames;
        out.msPerFrame = seconds * 1000 / frames;
        // The objects' own queries, called once more each, allocations counted around them only.
        for (int round = 0; round < 100; ++round) {
            const long start = g_allocations.load();
            for (game::Laser* l : lasers) l->LaserUpdate();
            for (game::FanTube* t : tubes) t->FixedUpdate();
            out.queryAllocations += g_allocations.load() - start;
            out.queryCalls += static_cast<long>(lasers.size() + tubes.size());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return out;
}

// ---------------------------------------------------------------- the tall level, drawn

struct RenderFigures {
    double msPerFrame = 0;
    double renderersPerFrame = 0;
    double medianMs = 0;
    double liveRenderers = 0;  // renderers each frame walks (frustum test, shadow casters)
    int pieces = 0;
};

RenderFigures RunTallLevel(bool withInactiver, int frames) {
    RenderFigures out;
    engine::WindowOptions o;
    o.width = 540;
    o.height = 960;
    o.vsync = false;
    o.resizable = false;
    engine::Window window;
    if (!window.Open(o)) return out;
    {
        engine::Engine e;
        engine::Random::Seed(7);
        auto& render = e.AddSystem<engine::GLRenderSystem>();
        render.finishEachFrame = true;
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>().fieldOfView = 65;
        cam.AddComponent<game::CameraFollow>().SetEnabled(false);
        engine::GameObject& sun = engine::GameObject::Create("Sun");
        sun.transform().SetEulerAngles({52, -35, 0});
        sun.AddComponent<engine::Light>();
        engine::GameObject::Create("General").AddComponent<game::General>();
        // Forty storeys of 12 m: ledges, glass, a saw ring, spikes and a crate on each.
        constexpr int kStoreys = 40;
        std::vector<engine::GameObject*> pieces;
        for (int s = 0; s < kStoreys; ++s) {
            const float y = 480 - 12.0f * static_cast<float>(s), turn = 50.0f * static_cast<float>(s);
            const float c = std::cos(glm::radians(turn)), n = std::sin(glm::radians(turn));
            pieces.push_back(&content::MakeGroundSlab({4.5f * c, y, 4.5f * n}, {8, 1, 5}, {0, -turn, 0}));
            pieces.push_back(&content::MakeGlassStructure({0, y - 4, 0}, {2.4f, 0.2f, 2.4f}, 4, 12));
            pieces.push_back(&content::MakeSawRing({-1.6f * c, y - 7, -1.6f * n}, 1.0f, 2));
            pieces.push_back(&content::MakeSpikeBlock({-4 * n, y - 9, 4 * c}, {3, 0.6f, 3}));
            pieces.push_back(&content::MakePhysicObstacle({3 * n, y - 10, -3 * c}, {1, 1, 1}));
        }
        if (withInactiver)
            for (engine::GameObject* p : pieces) p->AddComponent<game::Inactiver>();
        out.pieces = static_cast<int>(pieces.size());
        double total = 0, renderers = 0, walked = 0;
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            window.PollEvents();
            // The camera falls from the top to the bottom over the run, looking down the course.
            const float y = 490 - 480.0f * static_cast<float>(i) / static_cast<float>(frames);
            cam.transform().SetPosition({0, y + 7, -5});
            cam.transform().LookAt({0, y, 0});
            const auto t0 = Clock::now();
            e.Frame(1 / 60.f);
            window.SwapBuffers();
            times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            total += times.back();
            renderers += static_cast<double>(render.stats().meshSubmissions);
            walked += static_cast<double>(engine::MeshRenderer::live().size());
        }
        out.msPerFrame = total * 1000 / frames;
        std::sort(times.begin(), times.end());
        out.medianMs = times[times.size() / 2] * 1000;
        out.renderersPerFrame = renderers / frames;
        out.liveRenderers = walked / frames;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool render = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--skip-render")) render = false;
    }
    engine::Log::SetSink([](const std::string&) {});
    std::printf("bench_objects: %d frames per run\n", frames);
    const Figures without = RunLevel(false, frames), with = RunLevel(true, frames);
    std::printf("level 1 course, player steered down it: %.3f ms/frame without objects, %.3f ms/frame with 20 lasers "
                "and 5 fan tubes (+%.3f ms)\n",
                without.msPerFrame, with.msPerFrame, with.msPerFrame - without.msPerFrame);
    std::printf("heap allocations per frame: %ld without, %ld with; inside the objects' ray and overlap queries: %ld "
                "in %ld calls\n",
                without.allocationsPerFrame, with.allocationsPerFrame, with.queryAllocations, with.queryCalls);
    if (!render) return 0;
    const RenderFigures all = RunTallLevel(false, frames), hidden = RunTallLevel(true, frames);
    if (all.msPerFrame == 0) {
        std::printf("40-storey level: no window could be opened (SDL_VIDEODRIVER=offscreen needs no X server)\n");
        return 1;
    }
    std::printf("40-storey level (%d pieces) at 540x960, camera falling down it:\n"
                "  without Inactiver: %.2f ms/frame (median %.2f), %.0f renderers walked (culled, shadowed), %.0f drawn\n"
                "  with Inactiver:    %.2f ms/frame (median %.2f), %.0f renderers walked, %.0f drawn\n",
                all.pieces, all.msPerFrame, all.medianMs, all.liveRenderers, all.renderersPerFrame, hidden.msPerFrame,
                hidden.medianMs, hidden.liveRenderers, hidden.renderersPerFrame);
    return 0;
}
