#pragma once
// The developer panels' layer in the window: Dear ImGui on the window's SDL events and GL context,
// drawn after the frame (and after screenshots, which stay clean). Panels register a draw call that
// runs inside the ImGui frame; headless runs register the same calls and nothing draws them.
#include <functional>

#include "platform/engine/System.h"

namespace engine {

class Window;

class DevOverlay : public System {
public:
    explicit DevOverlay(Window& window);
    ~DevOverlay() override;
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    void Render() override;
    bool ok() const { return ok_; }

    // A panel's draw call (ImGui calls); returns an id for RemovePanel.
    static int AddPanel(std::function<void()> draw);
    static void RemovePanel(int id);
    static int PanelCount();
    // ImGui is taking the keyboard (a text field has the focus): game keys should wait.
    static bool WantsKeyboard();

private:
    Window* window_ = nullptr;
    int listener_ = 0;
    bool ok_ = false;
};

}  // namespace engine
