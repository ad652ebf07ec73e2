/*
 * Times each frame from BeginFrame to EndFrame and gathers the results in two separate windows, so
 * the per-second figures and the overlay can be read and emptied at their own pace. EndFrame needs
 * the start values BeginFrame stored. It closes the second's window into lastSecond and the
 * optional file, and refreshes the overlay while it is shown. The overlay's objects are built on
 * the first refresh and again after a scene unload.
 */
#include "platform/ui/FrameStats.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

constexpr int kOverlayOrder = 32000;  // over every panel and the advertisements

// A running total, zero without a physics world; callers subtract two readings to get one frame's
// share.
double PhysicsSeconds() {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? w->busySeconds() : 0;
}

}  // namespace

// Times add up or keep their maximum, but drawCalls is overwritten, so the window reports its
// latest frame's count.
void FrameStats::Window::Add(double frame, double physicsSeconds, int draws) {
    ++frames;
    wall += frame;
    worst = std::max(worst, frame);
    physics += physicsSeconds;
    drawCalls = draws;
}

FrameStats::Figures FrameStats::Window::Read(int bodiesAwake) const {
    Figures f;
    if (frames == 0) return f;
    f.fps = wall > 0 ? static_cast<double>(frames) / wall : 0;
    f.frameMs = wall * 1000 / static_cast<double>(frames);
    f.frameMsMax = worst * 1000;
    f.physicsMs = physics * 1000 / static_cast<double>(frames);
    f.drawCalls = drawCalls;
    f.bodiesAwake = bodiesAwake;
    return f;
}

FrameStats::FrameStats(const std::string& path) {
    if (path.empty()) return;
    // Mode "w" empties an existing file, so each run starts afresh. If opening fails, file_ stays
    // null and EndFrame skips the writing while still computing the figures.
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) Log::Error("Stats: cannot write ", path, "; no figures will be written");
}

FrameStats::~FrameStats() {
    if (file_) std::fclose(file_);
}

void FrameStats::BeginFrame() {
    frameStart_ = std::chrono::steady_clock::now();
    physicsAtStart_ = PhysicsSeconds();
    if (Input::GetKeyDown(KeyCode::F3)) ShowOverlay(!shown_);
}

void FrameStats::EndFrame() {
    double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count();
    double physics = PhysicsSeconds() - physicsAtStart_;
    const RenderSystem* render = Engine::Current().GetSystem<RenderSystem>();
    int draws = render ? render->stats().drawCalls : 0;
    perSecond_.Add(frame, physics, draws);
    perOverlay_.Add(frame, physics, draws);

    const double now = Engine::Current().unscaledTime();
    // Lines are stamped with the scheduled second, not the current time. If nextLine_ is 2 and a
    // stall brings the clock to 4.2, one line with t = 2 covers the whole stretch and the next is
    // due at 5.
    if (now >= nextLine_) {
        PhysicsWorld* w = PhysicsWorld::Find();
        second_ = perSecond_.Read(w ? w->awakeBodyCount() : 0);
        perSecond_ = {};
        if (file_) {
            std::fprintf(file_,
                         "{\"t\":%.0f,\"fps\":%.1f,\"frame_ms\":%.2f,\"frame_ms_max\":%.2f,\"physics_ms\":%.2f,"
                         "\"draw_calls\":%d,\"bodies_awake\":%d}\n",
                         nextLine_, second_.fps, second_.frameMs, second_.frameMsMax, second_.physicsMs,
                         second_.drawCalls, second_.bodiesAwake);
            // Flushed line by line, so the file can be followed during the run and keeps its
            // finished lines if the program dies.
            std::fflush(file_);
        }
        while (nextLine_ <= now) nextLine_ += 1;
    }
    if (shown_ && now >= nextRefresh_) {
        Refresh();
        nextRefresh_ = now + 0.25;
    }
}

// The overlay's objects belong to the scene (they go when it unloads); a shown overlay comes back
// in the next scene.
void FrameStats::SceneUnloaded() {
    overlay_ = nullptr;
    // A null label is what makes Refresh build the overlay again; shown_ is left alone.
    label_ = nullptr;
}

void FrameStats::ShowOverlay(bool on) {
    shown_ = on;
    if (GameObject* o = overlay_.get()) o->SetActive(on);
    // Zero makes the refresh due at once, so a newly shown overlay is filled in at the next
    // EndFrame. Before the first refresh there is no object to activate, only the flag.
    nextRefresh_ = 0;
}

void FrameStats::Refresh() {
    if (!label_) {
        GameObject& root = GameObject::Create("FrameStatsOverlay");
        root.AddComponent<Canvas>().sortingOrder = kOverlayOrder;
        auto& panel = RectTransform::Of(GameObject::Create("Panel", &root.transform()));
        panel.Place({0, 1}, {20, -20}, {560, 300});
        panel.gameObject().AddComponent<Image>().color = {0, 0, 0, 0.6f};
        auto& text = RectTransform::Of(GameObject::Create("Figures", &panel.transform()));
        text.Stretch();
        auto& label = text.gameObject().AddComponent<Text>();
        label.fontSize = 38;
        label.color = {1, 1, 1, 1};
        label.alignment = Text::Anchor::MiddleLeft;
        overlay_ = &root;
        label_ = &label;
    }
    PhysicsWorld* w = PhysicsWorld::Find();
    Figures f = perOverlay_.Read(w ? w->awakeBodyCount() : 0);
    perOverlay_ = {};
    char text[256];
    std::snprintf(text, sizeof text, "%.0f fps\nframe %.1f ms (max %.1f)\nphysics %.2f ms\ndraw calls %d\nbodies awake %d",
                  f.fps, f.frameMs, f.frameMsMax, f.physicsMs, f.drawCalls, f.bodiesAwake);
    label_->SetText(text);
}

}  // namespace engine
