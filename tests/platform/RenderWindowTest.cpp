// The window's contract with the app: a clean failure without a display, and focus, quit, resize
// and F11 reaching their callbacks (events pushed into SDL's queue, offscreen driver, no X server).
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {

TEST(RenderWindowTest, OpenFailsCleanlyWithoutADisplay) {
    // SDL reads the driver name from the environment when video starts, so it is set before Open.
    // A name that matches no driver makes Open fail even on a machine with a display.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    auto old = Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    Window w;
    EXPECT_FALSE(w.Open());
    EXPECT_FALSE(w.isOpen());
    w.SwapBuffers();  // harmless on a window that never opened
    w.PollEvents();
    Log::SetSink(old);
    EXPECT_EQ(lines.size(), 1u) << "exactly one line says why";
    // The environment belongs to the whole process, so the bogus driver must not stay behind for
    // tests that run later.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

TEST(RenderWindowTest, EventsReachTheirCallbacks) {
#if defined(__SANITIZE_ADDRESS__)
    // GTEST_SKIP returns from the test, so the skip path has to turn leak checking back on itself,
    // as the normal end does.
    __lsan_disable();  // the GL driver's own allocations, see RenderScreenshotTest
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
        // The inner block destroys the window before leak checking is turned back on below.
        Window w;
        WindowOptions o;
        o.hidden = true;
        if (!w.Open(o)) {
#if defined(__SANITIZE_ADDRESS__)
            __lsan_enable();
#endif
            GTEST_SKIP() << "no GL context here";
        }
        EXPECT_EQ(Screen::width(), 540);
        EXPECT_EQ(Screen::height(), 960);
        int lost = 0, gained = 0, quits = 0, seen = 0;
        w.onFocusLost = [&] { ++lost; };
        w.onFocusGained = [&] { ++gained; };
        w.onQuit = [&] { ++quits; };
        int id = w.AddEventListener([&](const SDL_Event&) { ++seen; });

        // SDL_PushEvent copies the event, so a local is enough. The window's real id is filled in,
        // as SDL would do for an event of its own.
        auto windowEvent = [&](Uint8 kind) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = kind;
            e.window.windowID = SDL_GetWindowID(w.sdlWindow());
            SDL_PushEvent(&e);
        };
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_TRUE(w.PollEvents());
        EXPECT_EQ(lost, 1);
        EXPECT_EQ(gained, 1);
        // At least two, since opening the window may have queued events of its own that the
        // listener hears as well.
        EXPECT_GE(seen, 2);

        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&key);
        w.PollEvents();
        EXPECT_TRUE(w.isFullscreen());
        w.ToggleFullscreen();
        EXPECT_FALSE(w.isFullscreen());

        w.RemoveEventListener(id);
        int before = seen;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // Both quits are queued before one PollEvents, which has to report them as a single onQuit
        // and return false.
        SDL_PushEvent(&quit);
        SDL_PushEvent(&quit);
        EXPECT_FALSE(w.PollEvents());
        EXPECT_EQ(quits, 1) << "quit is reported once";
        EXPECT_EQ(seen, before) << "a removed listener hears nothing";
        EXPECT_TRUE(w.quitRequested());
    }
    // The screen size is static and outlives the window, so the defaults go back for later tests.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

}  // namespace
