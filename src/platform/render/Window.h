#pragma once
// The game's SDL2 window with an OpenGL 3.3 core (or GLES 3.0) context: portrait 540x960 by default,
// resizable, high-DPI aware, F11 toggles fullscreen. Focus loss, focus gain and quit are callbacks
// (the game pauses and saves on them); other systems (input) listen to the raw SDL events.
// Open fails cleanly, false and one log line, when no display or context can be had.
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "Ragfall";
    int width = 540;  // in window points; the drawable may be larger on high-DPI displays
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests and benchmarks
    int msaaSamples = 0;  // 0 or 2/4/8; falls back to none when the display cannot
    bool gles = false;    // ask for a GLES 3.0 context instead of desktop GL 3.3 core
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const WindowOptions& options = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Handles the pending events; false once quit has been asked for.
    bool PollEvents();
    void SwapBuffers();
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool isFullscreen() const { return fullscreen_; }
    void SetVsync(bool on);
    bool quitRequested() const { return quit_; }
    bool isGles() const { return gles_; }
    int msaaSamples() const { return samples_; }

    std::function<void()> onQuit;
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
    std::function<void(int, int)> onResized;  // drawable pixels

    // Every SDL event, before the window's own handling; returns an id for RemoveEventListener.
    int AddEventListener(std::function<void(const SDL_Event&)> listener);
    void RemoveEventListener(int id);

    SDL_Window* sdlWindow() const { return window_; }

private:
    void UpdateScreenSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false, quit_ = false, gles_ = false, ownsVideo_ = false;
    int samples_ = 0;
    struct Listener {
        int id;
        std::function<void(const SDL_Event&)> call;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
