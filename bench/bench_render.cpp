// Renderer figures: frames per second at 540x960 and 1080x1920 with ~20k lit triangles and a few
// hundred particles on screen (glFinish every frame, so a software rasteriser cannot queue frames),
// time from process start to the first finished frame, and peak resident memory.
//
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/bench_render [--frames N] [--msaa N] [--gles]
//                                                              [--screenshot FILE] [--only-small]
//   SDL_VIDEODRIVER=offscreen build/bench_render               (no X server)
// For the two-core figure pin it and tell llvmpipe: LP_NUM_THREADS=2 taskset -c 2,3 <command above>.
// MSAA is off unless --msaa is given (4x costs about 40 % here).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cameras/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

const Clock::time_point g_mainEntry = Clock::now();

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
    double fps = 0, p50 = 0, p95 = 0;
    int triangles = 0, particles = 0, drawCalls = 0, submissions = 0;
};

Result RunSize(int w, int h, int frames, int msaa, bool gles, const std::string& screenshot, double* firstFrame) {
    Result out;
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.highDpi = false;
    o.msaaSamples = msaa;
    o.gles = gles;
    o.resizable = false;
    Window window;
    if (!window.Open(o)) return out;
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
        double total = 0;
        for (double t : times) total += t;
        std::sort(times.begin(), times.end());
        out.fps = static_cast<double>(frames) / total;
        out.p50 = times[times.size() / 2] * 1000;
        out.p95 = times[times.size() * 95 / 100] * 1000;
        out.triangles = render.stats().triangles;
        out.particles = render.stats().particles;
        out.drawCalls = render.stats().drawCalls;
        out.submissions = render.stats().meshSubmissions;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, msaa = 0;
    bool gles = false, onlySmall = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--msaa" && i + 1 < argc) msaa = std::atoi(argv[++i]);
        else if (a == "--gles") gles = true;
        else if (a == "--only-small") onlySmall = true;
        else if (a == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
    }
    double firstFrame = 0;
    std::printf("bench_render: %d frames per size, msaa %d, %s, glFinish every frame\n", frames, msaa,
                gles ? "GLES 3.0" : "OpenGL 3.3 core");
    struct Size {
        int w, h;
    };
    std::vector<Size> sizes = {{540, 960}};
    if (!onlySmall) sizes.push_back({1080, 1920});
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        Result r = RunSize(sizes[k].w, sizes[k].h, frames, msaa, gles, k == 0 ? screenshot : "", k == 0 ? &firstFrame : nullptr);
        if (r.fps == 0) {
            std::printf("%dx%d: no window could be opened\n", sizes[k].w, sizes[k].h);
            return 1;
        }
        std::printf("%dx%d: %.1f fps (median %.2f ms, p95 %.2f ms), %d triangles in %d renderers, %d particles, %d draw calls\n",
                    sizes[k].w, sizes[k].h, r.fps, r.p50, r.p95, r.triangles, r.submissions, r.particles, r.drawCalls);
        if (k == 0) std::printf("start to first frame: %.0f ms\n", firstFrame * 1000);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak RSS: %.1f MB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
    return 0;
}
