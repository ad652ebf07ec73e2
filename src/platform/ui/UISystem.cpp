/*
 * Lays out the canvases, draws them and routes pointer events, all from one tree walk. BeginFrame
 * routes the frame's events, while drawing happens when the render system calls the registered
 * overlay. Both end in Walk, which rebuilds targets_; a hit test passes no Draw2D and so only
 * collects targets. dirty_ makes the next hit test walk again after anything that may have changed
 * the tree. presses_ binds a pointer to the handler it went down on until that pointer goes up or
 * is cancelled.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectMask.h"

namespace engine {

// The render system may already be gone when this runs (systems end with the engine, in order);
// its overlay is never called again after that, so nothing is unregistered here.
UISystem::~UISystem() = default;

UISystem* UISystem::Find() {
    if (!Engine::Exists()) return nullptr;
    Engine& e = Engine::Current();
    if (UISystem* s = e.GetSystem<UISystem>()) return s;
    return &e.AddSystem<UISystem>();
}

namespace {

// The axis-aligned box around the four mapped corners. For a rotated element it is larger than the
// element: a 100 by 100 square turned by 45 degrees gives about 141 by 141.
Rect Bounds(const Affine2D& map, const Rect& r) {
    Vector2 c[4] = {map * Vector2(r.x, r.y), map * Vector2(r.xMax(), r.y), map * Vector2(r.xMax(), r.yMax()),
                    map * Vector2(r.x, r.yMax())};
    Vector2 lo = c[0], hi = c[0];
    for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that do not overlap give a zero size, not a negative one: spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Visits a canvas depth first, an object's own graphics before its children, so later entries in
// targets lie on top of earlier ones. out may be null, targets may not.
struct Walker {
    Draw2D* out;
    std::vector<UISystem::Target>* targets;
    int order;

    // The caller has already checked that o is active. alpha, blocks, clipped and clip are passed
    // by value, so what an object changes reaches its descendants but not its siblings.
    void Visit(GameObject& o, const Rect& rect, const Affine2D& map, float alpha, bool blocks, bool clipped, Rect clip) {
        // Groups are read in a pass of their own, so they affect this object's graphics whatever
        // the component order. Nested alphas multiply, 0.5 inside 0.5 giving 0.25, and once blocks
        // is false it stays false further down.
        for (auto& c : o.components()) {
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
            }
        }
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            // Zero alpha skips only the drawing. An invisible graphic is still a target below
            // unless a group turns blocksRaycasts off.
            if (out && alpha > 0) {
                UIPainter p{*out, rect, map, alpha, order};
                g->Paint(p);
            }
            // The inverse map lets Hit test a screen point against the unrotated rect. The clip
            // stored is the one inherited from ancestors, since this object's own mask is applied
            // later.
            if (g->raycastTarget && blocks) targets->push_back({g, rect, map.Inverse(), clip, clipped});
        }
        bool masks = false;
        for (auto& c : o.components())
            if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->enabled()) masks = true;
        // Applied after the object's own graphics, so a mask cuts its children but not itself. The
        // clip passed on is already intersected with the outer one, so hit tests need to check
        // only one rectangle.
        if (masks) {
            Rect own = Bounds(map, rect);
            clip = clipped ? Intersect(clip, own) : own;
            clipped = true;
            if (out) out->PushClip(clip);
        }
        for (Transform* t : o.transform().children()) {
            GameObject& child = t->gameObject();
            // activeSelf is enough here, because the children of an inactive object are never
            // reached.
            if (!child.activeSelf()) continue;
            auto* rt = child.GetComponent<RectTransform>();
            if (!rt) continue;  // not a UI element: nothing below it is laid out
            // A disabled nested canvas hides its whole subtree; an enabled one is drawn in place
            // with the root's sorting order.
            if (auto* nested = child.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
            Rect r;
            Affine2D m;
            rt->Compute(rect, map, r, m);
            Visit(child, r, m, alpha, blocks, clipped, clip);
        }
        // Balances the PushClip above; an early return between the two would leave the clip on for
        // everything drawn afterwards.
        if (masks && out) out->PopClip();
    }
};

}  // namespace

void UISystem::Walk(Draw2D* out) {
    targets_.clear();
    Canvas::RootCanvases(roots_);
    for (Canvas* c : roots_) {
        if (!c->isActiveAndEnabled()) continue;
        Rect rect;
        Affine2D map;
        c->RootLayout(rect, map);
        Walker w{out, &targets_, c->sortingOrder};
        w.Visit(c->gameObject(), rect, map, 1, true, false, Rect{});
    }
}

// Refreshes targets_ as a side effect but leaves dirty_ alone.
void UISystem::Paint(Draw2D& out) { Walk(&out); }

Graphic* UISystem::Raycast(const Vector2& screen) {
    // A caller outside Route may have changed the tree since the last walk, so the list is always
    // rebuilt.
    dirty_ = true;
    return Hit(screen);
}

Graphic* UISystem::Hit(const Vector2& screen) {
    if (dirty_) {
        Walk(nullptr);
        dirty_ = false;
    }
    // Canvases walk from the lowest sorting order and elements in drawing order: the last is on top.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->IsAlive() || !g->isActiveAndEnabled()) continue;
        // The clip is in screen space and the rect in the element's own space, hence the two
        // different points tested.
        if (it->clipped && !it->clip.Contains(screen.x, screen.y)) continue;
        Vector2 local = it->inverse * screen;
        if (!it->rect.Contains(local.x, local.y)) continue;
        if (!g->HitTest(local)) continue;
        return g;
    }
    return nullptr;
}

// Climbs from the hit graphic to the nearest enabled handler, so a press on a button's label
// reaches the button. It returns the Component, not the PointerHandler, so the press can hold it
// in a Ref.
Component* UISystem::HandlerFor(Graphic* hit) const {
    if (!hit) return nullptr;
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
        // Checked after the components, so a handler on the root canvas itself still counts;
        // nothing above the canvas does.
        if (auto* canvas = t->gameObject().GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return nullptr;
}

void UISystem::RegisterOverlay() {
    // overlay_ stays 0 until a render system is found, so each call tries again and a successful
    // one is not repeated.
    if (overlay_ || !Engine::Exists()) return;
    if (auto* r = Engine::Current().GetSystem<RenderSystem>())
        overlay_ = r->AddOverlay([this](Draw2D& d) { Paint(d); });
}

void UISystem::BeginFrame() {
    RegisterOverlay();
    Route();
}

void UISystem::Render() { RegisterOverlay(); }

void UISystem::Route() {
    Input* in = Input::Find();
    if (!in) return;
    in->ProcessFrame();
    dirty_ = true;
    // Handlers may open and close panels: hit tests after a callback see the new state.
    auto send = [&](Component* c, auto call) {
        // An earlier callback may have destroyed or disabled the handler, so this is checked
        // before every call.
        if (!c || !c->IsAlive() || !c->isActiveAndEnabled()) return;
        if (auto* h = dynamic_cast<PointerHandler*>(c)) call(*h);
        dirty_ = true;
    };
    // Held by value, so a callback that touches the input cannot disturb the loop.
    const auto events = in->pointerEvents();
    for (const PointerEvent& ev : events) {
        PointerEventData data{ev.pointerId, ev.position, ev.position, Vector2(0)};
        switch (ev.action) {
            case PointerAction::Down: {
                Graphic* hit = Hit(ev.position);
                if (!hit) break;  // the game gets this pointer
                // Claimed even when no handler is found, so a plain panel still keeps presses from
                // the game behind it.
                in->Claim(ev.pointerId);
                Component* handler = HandlerFor(hit);
                // Stored before the callback and even with a null handler, so the later events of
                // this pointer find their press.
                presses_[ev.pointerId] = {Ref<Component>(handler), ev.position, ev.position};
                send(handler, [&](PointerHandler& h) { h.OnPointerDown(data); });
                break;
            }
            case PointerAction::Move: {
                auto it = presses_.find(ev.pointerId);
                // No entry means the pointer did not go down on the UI, so sliding onto a button
                // later does not drag it.
                if (it == presses_.end()) break;
                data.pressPosition = it->second.pressPosition;
                // Measured from the previous event, not from the press: from (100, 50) to (110,
                // 45) the delta is (10, -5).
                data.delta = ev.position - it->second.last;
                it->second.last = ev.position;
                send(it->second.handler.get(), [&](PointerHandler& h) { h.OnDrag(data); });
                break;
            }
            case PointerAction::Up:
            case PointerAction::Cancel: {
                auto it = presses_.find(ev.pointerId);
                if (it == presses_.end()) break;
                // Copied and erased before the callbacks, so the press is already over when they
                // run.
                Press press = it->second;
                presses_.erase(it);
                data.pressPosition = press.pressPosition;
                data.delta = ev.position - press.last;
                Component* handler = press.handler.get();
                send(handler, [&](PointerHandler& h) { h.OnPointerUp(data); });
                // A click needs a real release over the same handler, though not over the same
                // graphic. OnPointerUp ran first and set dirty_, so this hit test sees what it
                // changed; a cancelled pointer gets OnPointerUp but no click.
                if (ev.action == PointerAction::Up && handler && HandlerFor(Hit(ev.position)) == handler)
                    send(handler, [&](PointerHandler& h) { h.OnPointerClick(data); });
                break;
            }
        }
    }
}

}  // namespace engine
