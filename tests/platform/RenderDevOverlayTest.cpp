// The developer panels' ImGui layer in a hidden window (SDL's offscreen driver): a registered panel
// draws over the frame; nothing registered draws nothing. Skipped when no GL context can be made.
#include <gtest/gtest.h>
#include <imgui.h>
#include <stdlib.h>

#include <cstdlib>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/DevOverlay.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

TEST(RenderDevOverlayTest, ARegisteredPanelDrawsOverTheFrame) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // Mesa's own driver state is never freed
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Window window;
    engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    if (!window.Open(o)) GTEST_SKIP() << "no GL context here";
    {
        engine::Engine e;
        e.AddSystem<engine::GLRenderSystem>();
        auto& overlay = e.AddSystem<engine::DevOverlay>(window);
        ASSERT_TRUE(overlay.ok());
        // A frame with no panel, then one with a filled panel at the top left.
        std::vector<std::uint8_t> before, after;
        int w = 0, h = 0;
        e.Frame(1.0f / 60);
        ASSERT_TRUE(engine::Screenshot::Read(before, w, h));
        const int id = engine::DevOverlay::AddPanel([] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(200, 120));
            ImGui::Begin("Test panel");
            ImGui::Text("Level 3");
            ImGui::End();
        });
        e.Frame(1.0f / 60);
        e.Frame(1.0f / 60);
        ASSERT_TRUE(engine::Screenshot::Read(after, w, h));
        if (const char* keep = std::getenv("RAGFALL_DEV_SHOT")) engine::Screenshot::SavePng(keep);
        engine::DevOverlay::RemovePanel(id);
        // Inside the panel (top left, 100 px in; rows come top first) the picture changed; far off, not.
        auto at = [&](const std::vector<std::uint8_t>& px, int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) * 4;
            return std::abs(px[i] - 0) + std::abs(px[i + 1] - 0) + std::abs(px[i + 2] - 0);
        };
        EXPECT_NE(at(before, 100, 60), at(after, 100, 60));
        EXPECT_EQ(at(before, w - 20, h - 20), at(after, w - 20, h - 20));
    }
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}
