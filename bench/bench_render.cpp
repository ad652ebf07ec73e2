// Renderer figures at 540x960 and 1080x1920: frames per second, median, p95 and p99 frame time, the
// renderer's own median, draw calls and triangles (glFinish every frame, so a software rasteriser
// cannot queue frames). Two cases:
// - level: the busiest moment of a real level (level 17 unless --level says otherwise): the game's
//   own scenes and systems, the autoplay bot playing until the character is in flight with the break
//   close-up showing; that moment is held and drawn at each size.
// - synthetic: a made-up course of ~20k lit triangles and a few hundred particles; also the time from
//   process start to its first finished frame.
// Then the peak resident memory.
//
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/bench_render [--case level|synthetic|both] [--level N]
//       [--seed N] [--frames N] [--msaa N] [--gles] [--screenshot FILE.png] [--only-small] [--only-large]
//       [--split] [--list-2d] [--plain-2d] [--ab SWITCH] [--ab-sky] [--set SWITCH=0|1] [--counts]
//       [--list-draws] [--timeline]
//   SDL_VIDEODRIVER=offscreen build/bench_render ...          (no X server)
// For the two-core figure pin it and tell llvmpipe: LP_NUM_THREADS=2 taskset -c 2,3 <command above>.
// --screenshot FILE.png writes FILE-level-1080x1920.png and so on, one per case and size.
// MSAA is off unless --msaa is given (4x costs about 40 % here).
// --split also finishes the frame before and after the 2D queue and prints that pass's median alone
// (level case; the extra finish costs the frame a little). --list-2d prints the level case's 2D queue
// once per size: every quad's pixels, colour and texture. --plain-2d draws the 2D queue as queued
// (GLRenderSystem::reduceUI off), to compare with what UIBatch saves. --ab SWITCH turns one of the
// renderer's switches (below, kSwitches) on for even frames and off for odd ones and prints both halves
// of the level case: the two see the same machine, so a few per cent show through run-to-run noise.
// --ab-sky is --ab sky. --set SWITCH=0|1 holds a switch for the whole run (to take its screenshot).
// --counts prints one frame's vertices shaded, primitives and fragments rasterised in the level case
// (pipeline statistics; llvmpipe counts fragments before the depth test, so a better draw order does
// not show there): exact figures, steadier than any time on a shared machine, to tell whether a
// change drew less. --list-draws prints, before the timed frames, every draw of the cameras with its
// fragments, the samples that passed the depth test and its time alone; --timeline when each pass
// was handed to the raster threads.
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "characters/Player.h"
#include "content/SceneBuilders.h"
#include "flow/BreakShower.h"
#include "flow/General.h"
#include "save/LoaderData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UIBatch.h"
#include "platform/render/Window.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/AdvertisingOverlay.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

const Clock::time_point g_mainEntry = Clock::now();
bool g_list2D = false;  // --list-2d
bool g_timeUI = false;  // --split
bool g_plain2D = false; // --plain-2d
bool g_counts = false;  // --counts
bool g_listDraws = false;  // --list-draws
bool g_timeline = false;   // --timeline

// The renderer's switches by name, for --ab and --set. `trial` is read by whatever is being tried.
struct Switch {
    const char* name;
    bool GLRenderSystem::*flag;
};
constexpr Switch kSwitches[] = {
    {"sky", &GLRenderSystem::cutSky},
    {"ui", &GLRenderSystem::reduceUI},
    {"prescale", &GLRenderSystem::prescaleUI},
    {"banner", &GLRenderSystem::cutUnderUI},
    {"backfaces", &GLRenderSystem::cullBackFaces},
    {"trial", &GLRenderSystem::trial},
    {"ahead", &GLRenderSystem::skyAhead},
};
const Switch* g_ab = nullptr;                        // --ab
std::vector<std::pair<const Switch*, bool>> g_sets;  // --set

const Switch* FindSwitch(const std::string& name) {
    for (const Switch& s : kSwitches)
        if (name == s.name) return &s;
    return nullptr;
}

// Processor seconds this process has used, all threads: steadier than wall time on a shared machine.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The level drawn by default: the most pieces on screen in flight (see docs/architecture.md).
constexpr int kBusiestLevel = 17;

// Seconds since the kernel started this process (10 ms resolution), or since main as a fallback.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat"), up("/proc/uptime");
    std::string s((std::istreambuf_iterator<char>(stat)), {});
    double uptime = 0;
    up >> uptime;
    auto close = s.rfind(')');
    if (close != std::string::npos && uptime > 0) {
        const char* p = s.c_str() + close + 2;
        // Field 22 (starttime); fields 3.. follow the command name.
        for (int field = 3; field < 22 && *p; ++field) p = std::strchr(p, ' ') ? std::strchr(p, ' ') + 1 : p + std::strlen(p);
        double start = std::strtod(p, nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
        if (start > 0) return uptime - start;
    }
    return std::chrono::duration<double>(Clock::now() - g_mainEntry).count();
}

MeshRenderer& Add(const char* name, MeshPtr mesh, const Vector3& at, Color color, const Vector3& euler = Vector3(0),
                  bool transparent = false) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles(euler);
    o.AddComponent<MeshFilter>().mesh = std::move(mesh);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetMaterial(Material::Create(color, transparent));
    return r;
}

struct Scene {
    std::vector<Transform*> parts, pieces, saws;
    Transform* pelvis = nullptr;
};

// A flight down a course: ground slabs, ramps, spikes, saws, glass, finish rings, a ragdoll of
// fifteen parts and fifteen broken-off pieces, sparks and dust.
Scene Build() {
    Scene s;
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    auto slab = std::make_shared<Mesh>(MeshBuilder::BevelledBox({6, 0.6f, 8}, 0.12f));
    for (int i = 0; i < 10; ++i)
        Add("Ground", slab, {(i % 2) * 6.0f - 3, -0.3f - i * 0.8f, i * 8.0f}, {0.45f + 0.05f * (i % 2), 0.72f, 0.4f, 1})
            .receiveShadows = true;
    auto ramp = std::make_shared<Mesh>(MeshBuilder::Wedge({3, 1.2f, 4}));
    for (int i = 0; i < 6; ++i) Add("Ramp", ramp, {i % 2 ? 2.5f : -2.5f, 0.3f - i * 1.6f, 6 + i * 12.0f}, {0.95f, 0.75f, 0.2f, 1});
    auto spike = std::make_shared<Mesh>(MeshBuilder::Cone(0.25f, 0.9f, 12));
    for (int i = 0; i < 40; ++i)
        Add("Spike", spike, {-4.5f + (i % 10), 0.45f - (i / 10) * 2.4f, 3 + (i / 10) * 16.0f}, {0.75f, 0.78f, 0.85f, 1});
    MeshBuilder saw("Saw");
    saw.Add(MeshBuilder::Cylinder(1.2f, 0.12f, 32), Vector3(0), math::Identity(), Vector3(1), {0.7f, 0.72f, 0.78f, 1});
    for (int t = 0; t < 32; ++t)
        saw.Add(MeshBuilder::Wedge({0.12f, 0.3f, 0.3f}), math::Euler(0, t * 360.0f / 32, 0) * Vector3(0, 0, 1.32f),
                math::Euler(0, t * 360.0f / 32, 0), Vector3(1), {0.85f, 0.86f, 0.9f, 1});
    MeshPtr sawMesh = saw.BuildShared(true);
    for (int i = 0; i < 6; ++i)
        s.saws.push_back(&Add("Saw", sawMesh, {i % 2 ? 3.0f : -3.0f, 1.0f - i * 1.5f, 10 + i * 10.0f}, {1, 1, 1, 1}, {90, 0, 0})
                              .transform());
    auto pane = std::make_shared<Mesh>(MeshBuilder::Box({3, 2.5f, 0.1f}));
    for (int i = 0; i < 6; ++i) Add("Glass", pane, {0, 1.0f - i * 1.6f, 14 + i * 10.0f}, {0.6f, 0.85f, 1, 0.35f}, Vector3(0), true);
    auto ring = std::make_shared<Mesh>(MeshBuilder::Torus(2.25f, 0.18f, 48, 12));
    for (int i = 0; i < 3; ++i)
        Add("Ring", std::make_shared<Mesh>(MeshBuilder::Torus(2.25f + i * 1.75f, 0.18f, 48, 12)), {0, -7.6f, 80},
            i == 0 ? Color{1, 0.85f, 0.2f, 1} : i == 1 ? Color{1, 0.45f, 0.2f, 1} : Color{0.9f, 0.2f, 0.3f, 1});
    auto blob = std::make_shared<Mesh>(MeshBuilder::Icosphere(0.6f, 2));
    for (int i = 0; i < 18; ++i)
        Add("Bush", blob, {i % 2 ? 5.5f : -5.5f, -i * 0.4f, i * 4.5f}, {0.25f, 0.6f + 0.02f * (i % 5), 0.3f, 1});

    // The ragdoll: capsule limbs, a box torso, a sphere head.
    auto limb = std::make_shared<Mesh>(MeshBuilder::Capsule(0.12f, 0.5f, 16, 4));
    auto torso = std::make_shared<Mesh>(MeshBuilder::BevelledBox({0.5f, 0.6f, 0.3f}, 0.06f));
    auto head = std::make_shared<Mesh>(MeshBuilder::Icosphere(0.18f, 3));
    for (int i = 0; i < 15; ++i) {
        MeshPtr m = i == 7 || i == 0 ? torso : i == 8 ? head : limb;
        Color c = i == 8 ? Color{0.95f, 0.8f, 0.65f, 1} : i == 7 || i == 0 ? Color{0.2f, 0.45f, 0.95f, 1} : Color{0.95f, 0.35f, 0.25f, 1};
        MeshRenderer& r = Add("Part", m, {0, 2, 0}, c);
        r.castShadows = true;
        s.parts.push_back(&r.transform());
    }
    s.pelvis = s.parts[0];
    auto armour = std::make_shared<Mesh>(MeshBuilder::Icosphere(0.16f, 2));
    for (int i = 0; i < 15; ++i) {
        MeshRenderer& r = Add("Piece", armour, {0, 2, 0}, {0.9f, 0.9f, 0.3f, 1});
        r.castShadows = true;
        s.pieces.push_back(&r.transform());
    }

    // Effects: sparks from the first saw, dust where the body lands, a looping burst of coins.
    auto effect = [](const char* name, const Vector3& at, float rate, Color a, Color b, float gravity, bool additive) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        p.rateOverTime = rate;
        p.startColorA = a;
        p.startColorB = b;
        p.gravityModifier = gravity;
        p.startLifetimeMin = 0.8f;
        p.startLifetimeMax = 1.4f;
        p.startSizeMin = 0.08f;
        p.startSizeMax = 0.22f;
        p.colorOverLifetime = {{0, 1}, {{1, 1, 1, 1}, {1, 1, 1, 0}}};
        p.blend = additive ? ParticleSystem::Blend::Additive : ParticleSystem::Blend::Alpha;
        return &p;
    };
    effect("Sparks", {-3, 1, 10}, 150, {1, 0.8f, 0.3f, 1}, {1, 0.5f, 0.1f, 1}, 1, true);
    effect("Dust", {0, 0.2f, 6}, 80, {0.85f, 0.8f, 0.7f, 0.8f}, {0.7f, 0.65f, 0.6f, 0.6f}, -0.05f, false)->shape =
        ParticleSystem::Shape::Hemisphere;
    ParticleSystem* coins = effect("Coins", {1, 1, 8}, 0, {1, 0.85f, 0.1f, 1}, {1, 0.95f, 0.4f, 1}, 1.5f, false);
    coins->bursts = {{0, 60}};
    coins->round = false;

    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& c = cam.AddComponent<Camera>();
    c.farClipPlane = 200;
    c.fogStart = 40;
    c.fogEnd = 120;
    cam.AddComponent<CameraBrain>();
    GameObject& vc = GameObject::Create("VirtualCameraPlayer");
    VirtualCamera& v = vc.AddComponent<VirtualCamera>();
    v.priority = 1;
    v.followOffset = {0, 3.5f, -7};
    v.lookAtOffset = {0, 0, 8};
    v.SetTargets(s.pelvis, s.pelvis);
    return s;
}

// The body tumbles a little above the course and drifts down it; the pieces fly around it.
void Animate(Scene& s, float t) {
    Vector3 centre(std::sin(t * 0.7f) * 1.5f, 1.8f - std::fmod(t, 8.0f) * 0.2f, std::fmod(t, 8.0f) * 2.0f);
    for (std::size_t i = 0; i < s.parts.size(); ++i) {
        float a = static_cast<float>(i) * 0.42f;
        s.parts[i]->SetPosition(centre + Vector3(std::cos(a + t) * 0.45f, std::sin(a * 1.7f) * 0.6f, std::sin(a + t) * 0.3f));
        s.parts[i]->SetEulerAngles({t * 60 + a * 40, t * 45 + a * 20, a * 30});
    }
    for (std::size_t i = 0; i < s.pieces.size(); ++i) {
        float a = static_cast<float>(i) * 0.9f;
        s.pieces[i]->SetPosition(centre + Vector3(std::cos(a + t * 1.3f) * 2.2f, 0.6f + std::sin(a + t) * 0.8f, std::sin(a + t * 1.3f) * 2.2f));
        s.pieces[i]->SetEulerAngles({t * 90 + a, t * 70, 0});
    }
    for (Transform* saw : s.saws) saw->SetEulerAngles({90, 0, t * 360});
}

struct Result {
    double fps = 0, p50 = 0, p95 = 0, p99 = 0, renderP50 = 0;
    double submitP50 = 0;  // level case: median ms of the renderer before its finish (all handed over)
    double swapP50 = 0;    // level case: median ms of the swap after it
    double cpuPerFrame = 0;  // ms of processor time a frame, every thread of the process (llvmpipe's too)
    double uiP50 = 0;        // --split: median ms of the 2D queue alone
    double uiCpuP50 = 0;     // the same in processor time, every thread
    double pixels2D = 0;     // screens' worth of pixels the 2D quads cover
    int drawCalls2D = 0;
    int triangles = 0, particles = 0, drawCalls = 0, submissions = 0, cameras = 0;
    // --counts: one frame's vertex shader runs, primitives into clipping and fragments rasterised
    // (llvmpipe counts them before the depth test): exact, so two builds compare without noise.
    std::uint64_t vertices = 0, primitives = 0, fragments = 0;
    std::string moment;
};

// Frame times in seconds, in the order they came, to the figures printed.
void Summarise(std::vector<double> times, const std::vector<double>& renderTimes, Result& out) {
    double total = 0;
    for (double t : times) total += t;
    std::sort(times.begin(), times.end());
    auto at = [&](const std::vector<double>& v, int percent) { return v[std::min(v.size() - 1, v.size() * percent / 100)] * 1000; };
    out.fps = static_cast<double>(times.size()) / total;
    out.p50 = at(times, 50);
    out.p95 = at(times, 95);
    out.p99 = at(times, 99);
    if (!renderTimes.empty()) {
        std::vector<double> r = renderTimes;
        std::sort(r.begin(), r.end());
        out.renderP50 = at(r, 50);
    }
}

void ReadStats(const RenderSystem& render, Result& out) {
    out.triangles = render.stats().triangles;
    out.particles = render.stats().particles;
    out.drawCalls = render.stats().drawCalls;
    out.submissions = render.stats().meshSubmissions;
    out.cameras = render.stats().cameras;
    out.drawCalls2D = render.stats().drawCalls2D;
    out.pixels2D = render.stats().pixels2D / (static_cast<double>(Screen::width()) * Screen::height());
}

WindowOptions BenchWindow(int w, int h, int msaa, bool gles) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.highDpi = false;
    o.msaaSamples = msaa;
    o.gles = gles;
    o.resizable = false;
    return o;
}

Result RunSynthetic(int w, int h, int frames, int msaa, bool gles, const std::string& screenshot, double* firstFrame) {
    Result out;
    Window window;
    if (!window.Open(BenchWindow(w, h, msaa, gles))) return out;
    {
        Engine e;
        Random::Seed(7);
        auto& render = e.AddSystem<GLRenderSystem>();  // swapped here, so a screenshot can read the picture first
        render.finishEachFrame = true;
        Scene s = Build();
        Animate(s, 0);
        e.Frame(1 / 60.f);
        window.SwapBuffers();
        if (firstFrame) *firstFrame = SecondsSinceProcessStart();
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            window.PollEvents();
            auto t0 = Clock::now();
            Animate(s, static_cast<float>(i + 1) / 60.0f);
            e.Frame(1 / 60.f);
            if (i == frames / 2 && !screenshot.empty()) Screenshot::SavePng(screenshot);
            window.SwapBuffers();
            times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        Summarise(times, {}, out);
        ReadStats(render, out);
    }
    return out;
}

// --timeline: when, from the start of the renderer's frame, this thread began and ended each pass of
// each camera (medians over frames, nothing finished in between), when the last was handed over, and
// when the raster threads had filled the first batch handed over (a fence polled at every draw, so
// a little late): if before the rest is handed over, they waited.
class Timeline : public GLRenderSystem::DrawProbe {
public:
    void StartFrame() {
        t0_ = Clock::now();
        frame_ = 0;
    }
    void HandedOver() override {
        if (!fence_ && !fenceDone_) fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    void OnCamera(const Camera& camera) override { camera_ = camera.gameObject().name(); }
    void Before(const char* pass, const std::string&, int, int) override {
        Poll();
        std::string key = camera_ + " " + pass;
        if (current_ != key) {
            current_ = key;
            // The same pass again later in the frame (the sky's rectangles are one pass) is its own row.
            if (frame_ >= rows_.size()) rows_.push_back({key, {}, {}});
            rows_[frame_].start.push_back(Now());
            rows_[frame_].end.push_back(Now());
            ++frame_;
        }
    }
    void After() override {
        Poll();
        if (frame_ > 0) rows_[frame_ - 1].end.back() = Now();
    }
    void EndFrame(double submitted) {
        current_.clear();
        submitted_.push_back(submitted * 1000);
        if (fence_) {  // not yet filled when all was handed over: wait for it here
            glClientWaitSync(fence_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            Poll();
        }
        fenceDone_ = false;
    }
    void Print() {
        auto median = [](std::vector<double> v) {
            if (v.empty()) return 0.0;
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf("timeline of the renderer's frame (this thread, ms from its start, medians):\n");
        for (const Row& r : rows_) std::printf("  %-32s %6.2f - %6.2f\n", r.name.c_str(), median(r.start), median(r.end));
        std::printf("  all handed over (before the finish) %6.2f\n", median(submitted_));
        std::printf("  first batch filled by the raster threads %6.2f\n", median(firstFilled_));
    }

private:
    struct Row {
        std::string name;
        std::vector<double> start, end;
    };
    double Now() const { return std::chrono::duration<double, std::milli>(Clock::now() - t0_).count(); }
    void Poll() {
        if (!fence_ || glClientWaitSync(fence_, 0, 0) == GL_TIMEOUT_EXPIRED) return;
        firstFilled_.push_back(Now());
        glDeleteSync(fence_);
        fence_ = nullptr;
        fenceDone_ = true;
    }
    GLsync fence_ = nullptr;
    bool fenceDone_ = false;  // this frame's first batch is filled
    std::vector<double> firstFilled_;
    Clock::time_point t0_;
    std::size_t frame_ = 0;
    std::string camera_, current_;
    std::vector<Row> rows_;
    std::vector<double> submitted_;
};

// The game's renderer, silent until the moment is reached: the bot plays up to it without drawing
// (the same scene, the same simulation), then every frame is drawn, finished and timed.
class GatedRenderSystem : public GLRenderSystem {
public:
    using GLRenderSystem::GLRenderSystem;
    bool drawing = false;
    bool list2D = false;  // the next drawn frame prints its 2D queue first
    double lastRender = 0;  // seconds the last drawn frame spent in the renderer
    Timeline* timeline = nullptr;  // --timeline: told when each frame starts and is handed over
    double lastSubmit = 0;  // of which before the finish: this thread's share (vertices, binning, the game's drawing)
    bool count = false;     // the next drawn frame counts its GL work (pipeline statistics)
    std::uint64_t vertices = 0, primitives = 0, fragments = 0;
    void Render() override {
        if (!drawing) {
            draw2D().Clear();
            return;
        }
        if (list2D) {
            list2D = false;
            ListQueue();
        }
        GLuint queries[3] = {};
        if (count) {
            glGenQueries(3, queries);
            glBeginQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB, queries[0]);
            glBeginQuery(GL_CLIPPING_INPUT_PRIMITIVES_ARB, queries[1]);
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[2]);
        }
        auto t0 = Clock::now();
        finishEachFrame = false;
        if (timeline) timeline->StartFrame();
        GLRenderSystem::Render();
        lastSubmit = std::chrono::duration<double>(Clock::now() - t0).count();
        if (timeline) timeline->EndFrame(lastSubmit);
        glFinish();
        lastRender = std::chrono::duration<double>(Clock::now() - t0).count();
        if (count) {
            count = false;
            for (GLenum q : {GL_VERTEX_SHADER_INVOCATIONS_ARB, GL_CLIPPING_INPUT_PRIMITIVES_ARB, GL_FRAGMENT_SHADER_INVOCATIONS_ARB})
                glEndQuery(q);
            glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &vertices);
            glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &primitives);
            glGetQueryObjectui64v(queries[2], GL_QUERY_RESULT, &fragments);
            glDeleteQueries(3, queries);
        }
    }
    void EndFrame() override {
        if (!drawing) return;
        auto t0 = Clock::now();
        GLRenderSystem::EndFrame();
        lastSwap = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    double lastSwap = 0;  // seconds the last frame's swap took (the picture handed to the window system)

private:
    // Every quad of the 2D queue in drawing order: where it is, its pixels, colour and texture.
    void ListQueue() {
        PaintOverlays();
        const auto& items = draw2D().items();
        double total = 0;
        std::printf("2D queue at %dx%d, %zu quads in drawing order:\n", Screen::width(), Screen::height(), items.size());
        for (std::size_t i : draw2D().DrawingOrder()) {
            const auto& it = items[i];
            const auto& c = it.corners;
            double area = std::fabs((c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[1].y - c[0].y) * (c[3].x - c[0].x));
            total += area;
            std::printf("  %3zu order %5d %8.0f px (%7.2f,%7.2f)-(%7.2f,%7.2f) colour %.2f %.2f %.2f %.3f texture %4dx%-4d uv "
                        "(%.3f,%.3f)-(%.3f,%.3f)%s%s\n",
                        i, it.order, area, c[0].x, c[0].y, c[2].x, c[2].y, it.color.r, it.color.g, it.color.b, it.color.a,
                        it.texture ? it.texture->width() : 0, it.texture ? it.texture->height() : 0, it.uvs[0].x, it.uvs[0].y,
                        it.uvs[2].x, it.uvs[2].y, it.outlined ? " outlined" : "", it.clipped ? " clipped" : "");
        }
        std::printf("  %.0f px in all, %.2f screens\n", total, total / (static_cast<double>(Screen::width()) * Screen::height()));
        UIBatch batch;
        batch.Build(draw2D(), reduceUI);
        std::printf("drawn as %zu runs, %zu quads, %.0f px:\n", batch.runs().size(), batch.quads().size(), batch.pixels());
        static const char* const kShaders[] = {"plain", "textured", "outlined"};
        for (const UIBatch::Run& run : batch.runs()) {
            double px = 0;
            for (std::size_t q = run.first; q < run.first + run.count; ++q) {
                const auto& c = batch.quads()[q].corners;
                px += std::fabs((c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[1].y - c[0].y) * (c[3].x - c[0].x));
            }
            std::printf("  %-8s %4dx%-4d %3zu quads %8.0f px%s%s%s%s\n", kShaders[static_cast<int>(run.shader)],
                        run.texture ? run.texture->width() : 0, run.texture ? run.texture->height() : 0, run.count, px,
                        run.nearest ? " unfiltered" : "", run.blend ? "" : " unblended", run.clipped ? " clipped" : "",
                        run.prescaled ? " prescaled" : "");
        }
        draw2D().Clear();
    }
};

// --list-draws: one frame's draws in their order, each with the fragments it shaded (llvmpipe counts
// them before the depth test, 16 for every 4x4 block a triangle touches), the samples that passed
// the depth test, and then its median time alone over the next frames (finished before and after,
// so the draws of a frame no longer overlap: their sum is more than a frame).
class DrawLister : public GLRenderSystem::DrawProbe {
public:
    struct Draw {
        std::string camera, pass, what;
        int instances = 0, triangles = 0;
        GLuint queries[2] = {};
        std::uint64_t fragments = 0, passed = 0;
        std::vector<double> ms;
    };
    std::vector<Draw> draws;

    void OnCamera(const Camera& camera) override { camera_ = camera.gameObject().name(); }
    void Before(const char* pass, const std::string& what, int instances, int triangles) override {
        if (counting_) {
            Draw& d = draws.emplace_back();
            d.camera = camera_, d.pass = pass, d.what = what, d.instances = instances, d.triangles = triangles;
            glGenQueries(2, d.queries);
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, d.queries[0]);
            glBeginQuery(GL_SAMPLES_PASSED, d.queries[1]);
        } else {
            glFinish();
            t0_ = Clock::now();
        }
    }
    void After() override {
        if (counting_) {
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            glEndQuery(GL_SAMPLES_PASSED);
            return;
        }
        glFinish();
        if (next_ < draws.size()) draws[next_].ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0_).count());
        ++next_;
    }
    // After each frame: the first one's counts are read, later ones' times kept.
    void FrameDone() {
        if (counting_) {
            for (Draw& d : draws) {
                glGetQueryObjectui64v(d.queries[0], GL_QUERY_RESULT, &d.fragments);
                glGetQueryObjectui64v(d.queries[1], GL_QUERY_RESULT, &d.passed);
                glDeleteQueries(2, d.queries);
            }
            counting_ = false;
        }
        next_ = 0;
    }
    void Print(int width, int height) {
        const double screen = static_cast<double>(width) * height;
        std::printf("draws at %dx%d (fragments and samples passed in screens; ms: median alone, finished):\n", width, height);
        double frags = 0, passed = 0, ms = 0;
        for (Draw& d : draws) {
            std::sort(d.ms.begin(), d.ms.end());
            double t = d.ms.empty() ? 0 : d.ms[d.ms.size() / 2];
            frags += static_cast<double>(d.fragments), passed += static_cast<double>(d.passed), ms += t;
            std::printf("  %-20.20s %-11s %-24.24s %4d x %6d tris  frags %.3f  passed %.3f  %6.3f ms\n", d.camera.c_str(),
                        d.pass.c_str(), d.what.c_str(), d.instances, d.triangles, static_cast<double>(d.fragments) / screen,
                        static_cast<double>(d.passed) / screen, t);
        }
        std::printf("  all draws of the cameras: frags %.3f passed %.3f screens, %.2f ms\n", frags / screen, passed / screen, ms);
    }

private:
    bool counting_ = true;
    std::size_t next_ = 0;
    std::string camera_;
    Clock::time_point t0_;
};

// Saves the frame just drawn once, when given a path.
class Shooter : public System {
public:
    std::string path;
    void Render() override {
        if (!path.empty()) Screenshot::SavePng(path);
        path.clear();
    }
};

int LiveParticles() {
    int n = 0;
    for (ParticleSystem* p : ParticleSystem::live()) n += p->particleCount();
    return n;
}

struct Size {
    int w, h;
};

// The busiest moment of a real level: the autoplay bot plays it from the start scene (the game's own
// scenes, prefabs, systems and draw path) in a 540x960 window until the player is in flight with the
// break close-up showing; the first frame of that close-up whose particle count stops rising is held
// (time scale 0, so nothing moves and every frame draws the same picture). The window then takes
// each size in turn and draws the held moment `frames` times. `shot(size)` names its picture.
std::vector<Result> RunLevel(const std::vector<Size>& sizes, int frames, int msaa, bool gles, int level, std::uint32_t seed,
                             const std::function<std::string(const Size&)>& shot, std::string& moment) {
    std::vector<Result> results;
    Window window;
    // Opened at the largest size and then made small for play: SDL's offscreen driver never grows a
    // window's GL surface, so a window opened small drew a quarter of 1080x1920 (and timed that).
    int widest = 540, tallest = 960;
    for (const Size& s : sizes) widest = std::max(widest, s.w), tallest = std::max(tallest, s.h);
    if (!window.Open(BenchWindow(widest, tallest, msaa, gles))) return results;
    SDL_SetWindowSize(window.sdlWindow(), 540, 960);
    window.PollEvents();
    char dir[] = "/tmp/bench-render-XXXXXX";
    if (!mkdtemp(dir)) return results;
    Paths::SetPersistentDataPath(dir);
    PreferenceStore::Reload();
    Log::SetSink([](const std::string&) {});
    {
        Engine e;
        Random::Seed(seed);
        e.AddSystem<ServicesSystem>();
        e.AddSystem<AudioSystem>(AudioSystem::Output::Silent);
        auto& render = e.AddSystem<GatedRenderSystem>(&window);
        render.finishEachFrame = true;
        render.timeUI = g_timeUI;
        render.reduceUI = !g_plain2D;
        for (const auto& [sw, value] : g_sets) render.*(sw->flag) = value;
        auto& shooter = e.AddSystem<Shooter>();  // after the renderer, before the swap
        AdvertisingOverlay::Create();
        e.SetBuildList(content::MakeBuildList());
        e.LoadSceneNow(0);
        // Play starts at the level asked for, as `ragfall --levels` does.
        if (game::LoaderData* store = game::LoaderData::Instance.get()) {
            store->SetLevel(level);
            store->Save();
        }
        AutoplayOptions options;
        options.firstLevel = options.lastLevel = level;
        options.seed = seed;
        std::ostringstream botLog;
        AutoplayBot bot(options, botLog);
        int previous = -1;
        bool held = false;
        while (!bot.Done() && e.unscaledTime() < 600) {
            e.Frame(1 / 60.f);
            bot.AfterFrame();
            game::General* hub = game::General::Instance.get();
            game::Player* player = hub ? hub->Player.get() : nullptr;
            auto* shower = FindObjectOfType<game::BreakShower>();
            bool flying = SceneManager::GetActiveScene().buildIndex == level && player && !player->IsFinish() &&
                          !player->IsDead() && shower && shower->IsShowing();
            int particles = flying ? LiveParticles() : -1;
            if (flying && previous >= 0 && particles <= previous) {
                held = true;
                break;
            }
            previous = particles;
        }
        if (held) {
            char text[160];
            std::snprintf(text, sizeof text, "level %d, seed %u, held at %.2f s of game time: %d renderers live, %d particles",
                          level, seed, e.time(), static_cast<int>(MeshRenderer::live().size()), LiveParticles());
            moment = text;
            render.drawing = true;
            for (const Size& size : sizes) {
                SDL_SetWindowSize(window.sdlWindow(), size.w, size.h);
                window.PollEvents();
                Result out;
                if (g_listDraws && epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) {
                    // Apart from the timed frames: its finishes slow every draw.
                    DrawLister lister;
                    for (int i = 0; i < 5 + 1 + 15; ++i) {  // a warm-up, one frame counted, then timed
                        window.PollEvents();
                        Time::SetTimeScale(0);
                        if (i == 5) render.probe = &lister;
                        e.Frame(1 / 60.f);
                        if (i >= 5) lister.FrameDone();
                    }
                    render.probe = nullptr;
                    lister.Print(size.w, size.h);
                }
                if (g_timeline) {
                    Timeline timeline;
                    for (int i = 0; i < 5 + 60; ++i) {
                        window.PollEvents();
                        Time::SetTimeScale(0);
                        render.probe = i >= 5 ? &timeline : nullptr;
                        render.timeline = i >= 5 ? &timeline : nullptr;
                        e.Frame(1 / 60.f);
                    }
                    render.probe = nullptr;
                    render.timeline = nullptr;
                    timeline.Print();
                }
                std::vector<double> times, renderTimes, submitTimes, uiTimes, uiCpu, swapTimes;
                std::vector<double> abTimes[2], abCpu[2], abSubmit[2];  // --ab: frames with the switch off, on
                constexpr int kWarmUp = 5;  // uploads, and the panels laid out again for the size
                double cpu0 = 0;
                for (int i = 0; i < frames + kWarmUp; ++i) {
                    window.PollEvents();
                    Time::SetTimeScale(0);
                    if (i == kWarmUp - 1) shooter.path = shot(size);
                    if (i == kWarmUp) cpu0 = ProcessCpuSeconds();
                    if (i == kWarmUp) render.list2D = g_list2D;
                    if (i == kWarmUp) render.count = g_counts && epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
                    const bool on = i % 2 == 0;
                    if (g_ab) render.*(g_ab->flag) = on;
                    auto t0 = Clock::now();
                    const double frameCpu0 = ProcessCpuSeconds();
                    e.Frame(1 / 60.f);
                    if (i < kWarmUp) continue;
                    times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
                    if (g_ab) {
                        abTimes[on].push_back(times.back());
                        abCpu[on].push_back(ProcessCpuSeconds() - frameCpu0);
                        abSubmit[on].push_back(render.lastSubmit);
                    }
                    renderTimes.push_back(render.lastRender);
                    submitTimes.push_back(render.lastSubmit);
                    swapTimes.push_back(render.lastSwap);
                    uiTimes.push_back(render.stats().uiMs / 1000);
                    uiCpu.push_back(render.stats().uiCpuMs);
                }
                if (Screen::width() != size.w || Screen::height() != size.h) {
                    std::fprintf(stderr, "the window could not take %dx%d (it is %dx%d)\n", size.w, size.h, Screen::width(),
                                 Screen::height());
                    break;
                }
                Summarise(times, renderTimes, out);
                std::sort(submitTimes.begin(), submitTimes.end());
                out.submitP50 = submitTimes[submitTimes.size() / 2] * 1000;
                std::sort(swapTimes.begin(), swapTimes.end());
                out.swapP50 = swapTimes[swapTimes.size() / 2] * 1000;
                if (g_ab && !abTimes[0].empty() && !abTimes[1].empty()) {
                    auto at = [](std::vector<double> v, double q) {
                        std::sort(v.begin(), v.end());
                        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))] * 1000;
                    };
                    std::printf("%dx%d frame by frame, %s on: p50 %.2f ms p95 %.2f ms cpu p50 %.2f ms handed over %.2f ms; off: p50 "
                                "%.2f ms p95 %.2f ms cpu p50 %.2f ms handed over %.2f ms (on/off p50 %.3f, p95 %.3f, cpu %.3f)\n",
                                size.w, size.h, g_ab->name, at(abTimes[1], 0.5), at(abTimes[1], 0.95), at(abCpu[1], 0.5),
                                at(abSubmit[1], 0.5), at(abTimes[0], 0.5), at(abTimes[0], 0.95), at(abCpu[0], 0.5),
                                at(abSubmit[0], 0.5), at(abTimes[1], 0.5) / at(abTimes[0], 0.5),
                                at(abTimes[1], 0.95) / at(abTimes[0], 0.95), at(abCpu[1], 0.5) / at(abCpu[0], 0.5));
                }
                if (g_timeUI) {
                    std::sort(uiTimes.begin(), uiTimes.end());
                    out.uiP50 = uiTimes[uiTimes.size() / 2] * 1000;
                    std::sort(uiCpu.begin(), uiCpu.end());
                    out.uiCpuP50 = uiCpu[uiCpu.size() / 2];
                }
                out.cpuPerFrame = (ProcessCpuSeconds() - cpu0) * 1000 / frames;
                ReadStats(render, out);
                out.vertices = render.vertices, out.primitives = render.primitives, out.fragments = render.fragments;
                results.push_back(out);
            }
        } else {
            std::fprintf(stderr, "level %d, seed %u: no flight with a break close-up was reached\n", level, seed);
        }
        e.SendApplicationQuit();
        Services::Shutdown();
    }
    Log::SetSink(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return results;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, msaa = 0, level = kBusiestLevel;
    std::uint32_t seed = 1;
    bool gles = false, onlySmall = false, onlyLarge = false, synthetic = true, real = true;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--msaa" && i + 1 < argc) msaa = std::atoi(argv[++i]);
        else if (a == "--level" && i + 1 < argc) level = std::clamp(std::atoi(argv[++i]), 1, 40);
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--case" && i + 1 < argc) {
            std::string c = argv[++i];
            synthetic = c != "level";
            real = c != "synthetic";
        } else if (a == "--gles") gles = true;
        else if (a == "--only-small") onlySmall = true;
        else if (a == "--only-large") onlyLarge = true;
        else if (a == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
        else if (a == "--list-2d") g_list2D = true;
        else if (a == "--split") g_timeUI = true;
        else if (a == "--plain-2d") g_plain2D = true;
        else if (a == "--ab-sky") g_ab = FindSwitch("sky");
        else if ((a == "--ab" || a == "--set") && i + 1 < argc) {
            std::string arg = argv[++i], name = arg, value;
            if (a == "--set") {
                auto eq = arg.find('=');
                name = arg.substr(0, eq);
                value = eq == std::string::npos ? "" : arg.substr(eq + 1);
            }
            const Switch* sw = FindSwitch(name);
            if (!sw || (a == "--set" && value != "0" && value != "1")) {
                std::fprintf(stderr, "bench_render: %s '%s': expected one of", a.c_str(), arg.c_str());
                for (const Switch& k : kSwitches) std::fprintf(stderr, " %s", k.name);
                std::fprintf(stderr, "%s\n", a == "--set" ? ", then =0 or =1" : "");
                return 2;
            }
            if (a == "--ab") g_ab = sw;
            else g_sets.push_back({sw, value == "1"});
        }
        else if (a == "--counts") g_counts = true;
        else if (a == "--list-draws") g_listDraws = true;
        else if (a == "--timeline") g_timeline = true;
        else {
            std::fprintf(stderr, "bench_render: unknown option '%s'\n", a.c_str());
            return 2;
        }
    }
    // A copy of the program away from its build tree still finds the levels of its sources.
    if (!Paths::HoldsAssets(Paths::assetsPath())) Paths::SetAssetsPath(RAGFALL_SOURCE_DIR "/assets");
    std::printf("bench_render: %d frames per size, msaa %d, %s, glFinish every frame\n", frames, msaa,
                gles ? "GLES 3.0" : "OpenGL 3.3 core");
    std::vector<Size> sizes;
    if (!onlyLarge) sizes.push_back({540, 960});
    if (!onlySmall) sizes.push_back({1080, 1920});
    auto print = [](const char* name, const Size& s, const Result& r) {
        char renderer[136] = "";
        if (r.renderP50 > 0)
            std::snprintf(renderer, sizeof renderer, "  (renderer p50 %.2f ms, all handed over at %.2f ms, swap %.2f ms, cpu %.1f ms a frame)",
                          r.renderP50, r.submitP50, r.swapP50, r.cpuPerFrame);
        std::printf("%-9s %4dx%-4d %6.1f fps  p50 %6.2f ms  p95 %6.2f ms  p99 %6.2f ms%s  %d draw calls, %d triangles in "
                    "%d renderers, %d particles, %d cameras\n",
                    name, s.w, s.h, r.fps, r.p50, r.p95, r.p99, renderer, r.drawCalls, r.triangles, r.submissions, r.particles,
                    r.cameras);
        if (r.renderP50 > 0) {
            char alone[96] = "";
            if (g_timeUI) std::snprintf(alone, sizeof alone, ", alone p50 %.2f ms (cpu %.2f ms)", r.uiP50, r.uiCpuP50);
            std::printf("          2D queue: %d draw calls, %.2f screens of pixels%s\n", r.drawCalls2D, r.pixels2D, alone);
        }
        if (g_counts && r.fragments > 0)
            std::printf("          one frame: %llu vertices shaded, %llu primitives, %llu fragments shaded (%.2f screens)\n",
                        static_cast<unsigned long long>(r.vertices), static_cast<unsigned long long>(r.primitives),
                        static_cast<unsigned long long>(r.fragments),
                        static_cast<double>(r.fragments) / (static_cast<double>(s.w) * s.h));
    };
    // A file name per case and size: NAME.png becomes NAME-level-1080x1920.png and so on.
    auto shot = [&](const char* name, const Size& s) {
        if (screenshot.empty()) return std::string();
        std::string stem = screenshot, ext = ".png";
        if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
        return stem + "-" + name + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ext;
    };
    int status = 0;
    if (synthetic) {
        double firstFrame = 0;
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            Result r = RunSynthetic(sizes[k].w, sizes[k].h, frames, msaa, gles, shot("synthetic", sizes[k]),
                                    k == 0 ? &firstFrame : nullptr);
            if (r.fps == 0) {
                std::printf("%dx%d: no window could be opened\n", sizes[k].w, sizes[k].h);
                return 1;
            }
            print("synthetic", sizes[k], r);
            if (k == 0) std::printf("start to first frame: %.0f ms\n", firstFrame * 1000);
        }
    }
    if (real) {
        std::string moment;
        std::vector<Result> results =
            RunLevel(sizes, frames, msaa, gles, level, seed, [&](const Size& s) { return shot("level", s); }, moment);
        if (!moment.empty()) std::printf("busiest moment: %s\n", moment.c_str());
        for (std::size_t k = 0; k < results.size(); ++k) print("level", sizes[k], results[k]);
        if (results.size() != sizes.size()) status = 1;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak RSS: %.1f MB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
    return status;
}
