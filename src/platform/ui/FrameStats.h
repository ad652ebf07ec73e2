#pragma once
// Frame-time figures of the running game: frames per second, frame time, the physics share of it,
// draw calls and awake bodies. F3 shows them over the window's top-left corner (refreshed four
// times a second); with a file, one JSON line per second of game time is appended to it, headless
// or windowed:
//   {"t":12,"fps":58.9,"frame_ms":16.9,"frame_ms_max":21.3,"physics_ms":1.2,"draw_calls":41,"bodies_awake":16}
// Frame times are wall-clock, from the start of a frame's input to the end of its drawing.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/System.h"
#include "platform/ui/Text.h"

namespace engine {

class FrameStats : public System {
public:
    struct Figures {
        double fps = 0, frameMs = 0, frameMsMax = 0, physicsMs = 0;
        int drawCalls = 0, bodiesAwake = 0;
    };

    // `path` empty: the overlay only. A file that cannot be opened is logged and left out.
    explicit FrameStats(const std::string& path = "");
    ~FrameStats() override;
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    void BeginFrame() override;
    void EndFrame() override;
    void SceneUnloaded() override;

    bool overlayShown() const { return shown_; }
    void ShowOverlay(bool on);
    // The figures of the last full second (the file's last line).
    const Figures& lastSecond() const { return second_; }

private:
    struct Window {
        long frames = 0;
        double wall = 0, worst = 0, physics = 0;
        int drawCalls = 0;
        void Add(double frame, double physicsSeconds, int draws);
        Figures Read(int bodiesAwake) const;
    };
    void Refresh();

    std::FILE* file_ = nullptr;
    std::chrono::steady_clock::time_point frameStart_;
    double physicsAtStart_ = 0;
    Window perSecond_, perOverlay_;
    Figures second_;
    double nextLine_ = 1, nextRefresh_ = 0;
    bool shown_ = false;
    Ref<GameObject> overlay_;
    Ref<Text> label_;
};

}  // namespace engine
