#pragma once
// Runs the UI: lays out every root canvas, routes the frame's pointer events to UI elements first
// (the topmost raycast target under the pointer, then the nearest PointerHandler at or above it)
// and claims those pointers so the game never sees them, and queues the drawing through Draw2D
// (as an overlay of the render system, after the cameras). Only active, enabled elements draw and
// take presses. Layout, hit tests and events need no GL, so headless runs press buttons by their
// screen position exactly as a player would.
#include <map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/System.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Canvas;

class UISystem : public System {
public:
    UISystem() = default;
    ~UISystem() override;

    // The current engine's UI system, added on first use; nullptr when no engine runs.
    static UISystem* Find();

    void BeginFrame() override;
    void Render() override;

    // Queues every canvas into `out` (what the render overlay calls; tests call it directly).
    void Paint(Draw2D& out);
    // The topmost element that a press at `screen` would hit, or null.
    Graphic* Raycast(const Vector2& screen);

    // An element that takes presses, as the last walk found it.
    struct Target {
        Graphic* graphic;
        Rect rect;
        Affine2D inverse;  // screen to the element's own space
        Rect clip;
        bool clipped;
    };

private:
    struct Press {
        Ref<Component> handler;
        Vector2 pressPosition, last;
    };

    // Walks the canvases in drawing order; paints into `out` when given; refreshes targets_.
    void Walk(Draw2D* out);
    void Route();
    void RegisterOverlay();
    Graphic* Hit(const Vector2& screen);
    Component* HandlerFor(Graphic* hit) const;

    std::vector<Target> targets_;  // drawing order
    std::vector<Canvas*> roots_;   // Walk's, kept
    std::map<int, Press> presses_;
    int overlay_ = 0;
    bool dirty_ = true;  // targets_ must be walked again before the next hit test
};

}  // namespace engine
