/*
 * Moves a focus among a panel's buttons by their screen positions and clicks them from keys.
 * Enabled navigators sit in one shared list, and Update acts only in the one that Current picks.
 * The key actions ask Focused for the button; it gathers the candidates afresh and replaces a
 * focus that is no longer among them, so buttons may come, go or move between keys. ShowFocus then
 * hangs the frame on the result.
 */
#include "platform/ui/KeyNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DevOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISprites.h"

namespace engine {

namespace {

// Handles, so a navigator that went with its engine (no OnDisable at teardown) reads as gone.
std::vector<Ref<KeyNavigation>>& Enabled() {
    static std::vector<Ref<KeyNavigation>> list;
    return list;
}

// Drops `n` and every navigator that is gone from the list.
void Forget(const KeyNavigation* n) {
    auto& list = Enabled();
    list.erase(std::remove_if(list.begin(), list.end(), [n](const Ref<KeyNavigation>& r) { return !r || r.get() == n; }),
               list.end());
}

long NextOrder() {
    static long order = 0;
    return ++order;
}

bool Pressed(KeyCode a, KeyCode b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); }

Vector2 Centre(Button& b) {
    auto* rect = b.GetComponent<RectTransform>();
    return rect ? rect->screenCenter() : Vector2(0);
}

// Not slid out of a masked row.
bool Visible(Button& b) {
    // Only the centre is tested, so a button partly slid out still counts while its centre is
    // inside every mask above it.
    const Vector2 c = Centre(b);
    for (Transform* t = b.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<RectMask>())
            if (auto* rect = t->gameObject().GetComponent<RectTransform>(); rect && !rect->ContainsScreenPoint(c))
                return false;
    return true;
}

// Top row first, left to right within a row.
bool ReadingOrder(Button* a, Button* b) {
    const Vector2 ca = Centre(*a), cb = Centre(*b);
    // Screen y grows upwards, so the larger y comes first. Centres within one pixel of each other
    // count as the same row.
    if (std::abs(ca.y - cb.y) > 1) return ca.y > cb.y;
    return ca.x < cb.x;
}

}  // namespace

// The highest order_ among the active navigators wins: with a panel at 3 and a prompt at 4 the
// prompt answers, and once it is disabled the panel does again.
KeyNavigation* KeyNavigation::Current() {
    KeyNavigation* best = nullptr;
    for (auto& ref : Enabled())
        if (KeyNavigation* n = ref.get(); n && n->isActiveAndEnabled() && (!best || n->order_ > best->order_)) best = n;
    return best;
}

void KeyNavigation::OnEnable() {
    order_ = NextOrder();
    enabledFrame_ = Time::frameCount();
    // Removing itself first keeps a single entry per navigator, and clears out the dead ones on
    // the way.
    Forget(this);
    Enabled().emplace_back(this);
    // A panel shown again starts from its default focus, with the frame hidden until the first
    // key.
    focus_ = nullptr;
    focusShown_ = false;
    if (GameObject* mark = mark_.get()) mark->SetActive(false);
}

void KeyNavigation::OnDisable() {
    Forget(this);
}

// Forget accepts a navigator that is already off the list, so running this after OnDisable does no
// harm.
void KeyNavigation::OnDestroy() { OnDisable(); }

void KeyNavigation::Collect(Transform& t, std::vector<Button*>& out) const {
    GameObject& o = t.gameObject();
    // An inactive object ends the walk here, which leaves out its whole subtree.
    if (!o.activeSelf()) return;
    if (&o != &gameObject() && o.GetComponent<KeyNavigation>()) return;  // a panel of its own
    if (Button* b = o.GetComponent<Button>())
        if (b->isActiveAndEnabled() && b->IsInteractable() && Visible(*b)) out.push_back(b);
    for (Transform* child : t.children()) Collect(*child, out);
}

std::vector<Button*> KeyNavigation::Candidates() const {
    std::vector<Button*> out;
    Collect(const_cast<Transform&>(transform()), out);
    return out;
}

// Returns the current focus while it is still a candidate, else picks and stores a new one. Null
// means the panel has no pressable button.
Button* KeyNavigation::Focused() {
    std::vector<Button*> buttons = Candidates();
    Button* f = focus_.get();
    if (f && std::find(buttons.begin(), buttons.end(), f) != buttons.end()) return f;
    // The default, else the topmost and leftmost.
    Button* d = defaultFocus.get();
    if (d && std::find(buttons.begin(), buttons.end(), d) != buttons.end()) f = d;
    else if (!buttons.empty())
        f = *std::min_element(buttons.begin(), buttons.end(), ReadingOrder);
    else f = nullptr;
    focus_ = f;
    return f;
}

// A button that is not a candidate does not keep the focus: ShowFocus goes through Focused, which
// replaces it.
void KeyNavigation::Focus(Button* button) {
    focus_ = button;
    ShowFocus();
}

void KeyNavigation::Navigate(Move move) {
    // The browsing calls come before the focus is looked up, so they work on the first key and in
    // a panel with no pressable button.
    if (move == Move::Left && onLeft.listenerCount() > 0) {
        onLeft.Invoke();
        ShowFocus();
        return;
    }
    if (move == Move::Right && onRight.listenerCount() > 0) {
        onRight.Invoke();
        ShowFocus();
        return;
    }
    Button* from = Focused();
    if (!from) return;
    if (!focusShown_) {  // the first key shows where the focus is
        ShowFocus();
        return;
    }
    // A browsing panel keeps only up and down for the focus: they walk its buttons in reading order,
    // so every one can be reached.
    if (onLeft.listenerCount() > 0 || onRight.listenerCount() > 0) {
        std::vector<Button*> order = Candidates();
        std::stable_sort(order.begin(), order.end(), ReadingOrder);
        auto it = std::find(order.begin(), order.end(), from);
        const std::ptrdiff_t i = it - order.begin();
        const std::ptrdiff_t next = move == Move::Down ? i + 1 : i - 1;
        // There is no wrapping: a step past either end leaves the focus where it is.
        if (next >= 0 && next < static_cast<std::ptrdiff_t>(order.size())) focus_ = order[static_cast<std::size_t>(next)];
        ShowFocus();
        return;
    }
    const Vector2 dir = move == Move::Up ? Vector2(0, 1) : move == Move::Down ? Vector2(0, -1)
                      : move == Move::Left ? Vector2(-1, 0) : Vector2(1, 0);
    const Vector2 at = Centre(*from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : Candidates()) {
        if (b == from) continue;
        const Vector2 d = Centre(*b) - at;
        // The offset is split into the distance along the key's direction and, below, the distance
        // to the side of it.
        const float along = d.x * dir.x + d.y * dir.y;
        // A button must lie more than a pixel ahead, which rules out those behind or level with
        // the current one.
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs double, so aligned buttons are preferred. For Right, a button at
        // (100, 0) scores 100 and beats a nearer one at (60, 30), which scores 60 + 2 * 30 = 120.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focus_ = best;
    ShowFocus();
}

void KeyNavigation::Submit() {
    Button* f = Focused();
    if (!f) return;
    f->Click();
    // The click may have hidden or disabled the button, so the focus is looked up again instead of
    // using f.
    ShowFocus();
}

void KeyNavigation::Cancel() {
    if (Button* c = cancel.get()) c->Click();
}

void KeyNavigation::ShowFocus() {
    focusShown_ = true;
    Button* f = Focused();
    GameObject* mark = mark_.get();
    // The frame is made on first use, and again if the old one is gone, since it hangs under a
    // button and can go with it.
    if (!mark) {
        mark = &GameObject::Create("KeyFocus", &transform());
        auto& image = mark->AddComponent<Image>();
        image.sprite = UISprites::RoundedRect(28);
        image.type = Image::Type::Sliced;
        image.color = {1, 1, 1, 0.35f};
        // The frame lies over the button and must not take its presses.
        image.raycastTarget = false;
        mark_ = mark;
    }
    if (!f) {
        mark->SetActive(false);
        return;
    }
    mark->transform().SetParent(&f->transform(), false);
    RectTransform& r = RectTransform::Of(*mark);
    r.Stretch();
    // On top of the stretch this adds 24 units to each dimension, 12 on each side: a 200 by 80
    // button gets a 224 by 104 frame.
    r.sizeDelta = {24, 24};
    mark->transform().SetLocalPosition({0, 0, 0});
    mark->SetActive(true);
}

void KeyNavigation::Update() {
    if (Current() != this || DevOverlay::WantsKeyboard()) return;
    // The key that opened this panel is not also its first key.
    if (Time::frameCount() == enabledFrame_) return;
    if (Pressed(KeyCode::UpArrow, KeyCode::GamepadUp)) Navigate(Move::Up);
    if (Pressed(KeyCode::DownArrow, KeyCode::GamepadDown)) Navigate(Move::Down);
    if (Pressed(KeyCode::LeftArrow, KeyCode::GamepadLeft)) Navigate(Move::Left);
    if (Pressed(KeyCode::RightArrow, KeyCode::GamepadRight)) Navigate(Move::Right);
    // Moves are handled before Submit, so an arrow and Enter in the same frame press the button
    // the focus has just reached.
    if (Pressed(KeyCode::Return, KeyCode::GamepadA)) Submit();
    if (Pressed(KeyCode::Escape, KeyCode::GamepadB)) Cancel();
}

void KeyNavigation::Fields(FieldVisitor& f) {
    f("cancel", cancel);
    f("defaultFocus", defaultFocus);
}

}  // namespace engine
