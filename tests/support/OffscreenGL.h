#pragma once
// A fixture for tests that draw through GL: SDL's offscreen driver (no X server), the default screen
// size again afterwards, and in sanitizer builds Mesa's own driver state (never freed, in a module
// unloaded before the leak check can name it) kept out of the leak count.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Screen.h"
#include "platform/render/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class OffscreenGLTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    // A hidden window without vsync; 0 keeps the default size. False when no such context can be made.
    static bool OpenHidden(engine::Window& window, bool gles, int width = 0, int height = 0) {
        engine::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.gles = gles;
        if (width > 0) o.width = width;
        if (height > 0) o.height = height;
        return window.Open(o);
    }
};
