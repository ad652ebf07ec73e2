/*
 * Opens an SDL window with an OpenGL context and keeps the global Screen in step with its size.
 * Open comes first: without a window, swapping, vsync and fullscreen calls return quietly. A frame
 * loop then calls PollEvents, which passes each event to the listeners before the window's own
 * switch, and SwapBuffers. Open, SetFullscreen and the size event all go through UpdateScreenSize.
 * ownsVideo_ records whether Open itself started SDL's video subsystem, so that it is shut down
 * only in that case.
 */
#include "platform/render/Window.h"

#include <epoxy/gl.h>
// epoxy first: SDL must not bring in its own GL declarations.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Screen.h"

namespace engine {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o) {
    // A second Open keeps the existing window and ignores the new options.
    if (window_) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Debug("Window: no display (", SDL_GetError(), "); running without a window");
            return false;
        }
        ownsVideo_ = true;
    }
    // Without a display SDL falls back on drivers that show nothing; one the user asked for by name
    // (SDL_VIDEODRIVER=offscreen for pictures) is kept.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL_GetCurrentVideoDriver may return null, which a std::string must not be built from.
    const std::string chosen = driver ? driver : "";
    if ((!asked || !*asked) && (chosen == "offscreen" || chosen == "dummy")) {
        Log::Debug("Window: no display (SDL chose its '", chosen, "' video driver); running without a window");
        if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Try what was asked for, then without multisampling.
    std::string why;
    // With msaaSamples = 4 the passes run with 4, then 0; a negative request counts as 0.
    for (int samples : {std::max(o.msaaSamples, 0), 0}) {
        // GL attributes are global to SDL and outlive a failed attempt, so each pass starts from
        // the defaults. They must be set before SDL_CreateWindow, which picks the pixel format
        // from them.
        SDL_GL_ResetAttributes();
        if (o.gles) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!window_) {
            why = SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            samples_ = samples;
            break;
        }
        why = SDL_GetError();
        // The window goes too, not just the failed context: its pixel format was chosen with these
        // sample settings, so the next pass needs a fresh one. The error text is saved first,
        // before another SDL call can replace it.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (samples == 0) break;
    }
    if (!window_ || !context_) {
        Log::Warn("Window: could not open a ", o.gles ? "GLES 3.0" : "OpenGL 3.3", " window (", why,
                  "); running without a window");
        if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    gles_ = o.gles;
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SetVsync(o.vsync);
    SetFullscreen(o.fullscreen);
    UpdateScreenSize();
    return true;
}

// Releases in reverse order of creation: context, window, then the video subsystem. The pointers
// and the flag are reset, so calling it again, as the destructor does after an explicit Close,
// does nothing.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void Window::UpdateScreenSize() {
    if (!window_) return;
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    Screen::SetSize(dw, dh);
    // Pixels per window point: a 540 point wide window with a 1080 pixel drawable gives 2.0. A
    // zero width falls back to 1 instead of dividing by zero.
    Screen::SetDpiScale(ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
}

bool Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Iterates over a copy, so a listener may add or remove listeners while it runs. The
        // change counts from the next event; one removed during this event can still receive it.
        auto listeners = listeners_;
        for (auto& l : listeners) l.call(e);
        switch (e.type) {
            case SDL_QUIT:
                // quit_ is set after the callback and is not cleared here, so repeated quit events
                // call onQuit once. The loop still drains the remaining events.
                if (!quit_ && onQuit) onQuit();
                quit_ = true;
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, otherwise holding F11 would flip the mode back and
                // forth.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (onFocusLost) onFocusLost();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (onFocusGained) onFocusGained();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:  // every change, by the user or by us
                        UpdateScreenSize();
                        if (onResized) onResized(Screen::width(), Screen::height());
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return !quit_;
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool on) {
    if (!window_) return;
    // The flag changes only when SDL accepts the switch, so ToggleFullscreen works from the real
    // state.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    UpdateScreenSize();
}

void Window::SetVsync(bool on) {
    if (window_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.push_back({nextListener_, std::move(listener)});
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener. An unknown id removes nothing.
    return nextListener_++;
}

void Window::RemoveEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

}  // namespace engine
