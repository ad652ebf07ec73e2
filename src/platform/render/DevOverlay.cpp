/*
 * Runs one ImGui frame per Render call and invokes the registered panels inside it. The panel list
 * and the keyboard flag are shared by the whole process, so panels can be registered before an
 * overlay exists and stay registered after it is gone. The constructor sets ok_ only once both
 * ImGui backends have started; until then Render does nothing.
 */
#include <epoxy/gl.h>

#include "platform/render/DevOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Window.h"

namespace engine {

namespace {

struct Panel {
    int id;
    std::function<void()> draw;
};

std::vector<Panel>& Panels() {
    static std::vector<Panel> panels;
    return panels;
}

bool& Capturing() {
    static bool capturing = false;
    return capturing;
}

}  // namespace

// Ids start at 1 and are not reused on removal, so removing a stale id finds nothing.
int DevOverlay::AddPanel(std::function<void()> draw) {
    static int next = 1;
    Panels().push_back({next, std::move(draw)});
    return next++;
}

void DevOverlay::RemovePanel(int id) {
    auto& panels = Panels();
    for (auto it = panels.begin(); it != panels.end(); ++it)
        if (it->id == id) {
            panels.erase(it);
            return;
        }
}

int DevOverlay::PanelCount() { return static_cast<int>(Panels().size()); }

bool DevOverlay::WantsKeyboard() { return Capturing(); }

DevOverlay::DevOverlay(Window& window) : window_(&window) {
    if (!window.isOpen()) return;
    // The prebuilt OpenGL 3 backend makes desktop-only calls that a GLES context rejects.
    if (window.isGles()) {
        Log::Warn("Developer panels: not on a GLES context");
        return;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    // Needs the window's GL context to be current; the OpenGL backend is tried only if the SDL one
    // started.
    ok_ = ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), SDL_GL_GetCurrentContext()) &&
          ImGui_ImplOpenGL3_Init("#version 330");
    if (!ok_) {
        Log::Warn("Developer panels: ImGui did not start");
        return;
    }
    // Added last, so no event reaches a backend that failed to start.
    listener_ = window.AddEventListener([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
}

DevOverlay::~DevOverlay() {
    // Events stop before the backends go, and the backends go before the context they live in.
    if (listener_ && window_) window_->RemoveEventListener(listener_);
    if (ok_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    // Outside the ok_ test because a failed backend start leaves the context behind.
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    // Otherwise game keys could go on waiting for a text field that no longer exists.
    Capturing() = false;
}

void DevOverlay::Render() {
    if (!ok_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Looping over the copy means a panel added now first draws next frame, and one removed by an
    // earlier panel still draws this once.
    auto panels = Panels();  // a panel may add or remove panels
    for (const Panel& p : panels)
        if (p.draw) p.draw();
    ImGui::Render();
    Capturing() = ImGui::GetIO().WantCaptureKeyboard;
    ImDrawData* data = ImGui::GetDrawData();
    if (data && data->CmdListsCount > 0) ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace engine
