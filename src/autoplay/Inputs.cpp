// The bot's hands: taps on what is in sight, presses, drags and releases, and its reaction times.
#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <vector>

#include "autoplay/ScreenQuery.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace autoplay;
using engine::GameObject;
using engine::Vector2;

// Returns true only if a tap was queued, and callers set their progress flags on that. It refuses
// while the pointer is held, so a steering finger must be released first.
bool AutoplayBot::TapElement(GameObject* element) {
    if (!Shown(element) || held_) return false;
    auto* rect = element->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    // Only what is in sight: the press lands on a point of the element that nothing covers, the
    // nearest to its middle.
    engine::UISystem* ui = engine::UISystem::Find();
    if (!ui) return false;
    const engine::Rect r = rect->screenRect();
    const Vector2 middle = rect->screenCenter();
    std::vector<Vector2> points;
    // Tries 81 points from 10% to 90% of each side, keeping off the edges. For x 100 and width 200
    // the columns run from 120 to 280.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            points.emplace_back(r.x + r.width * (0.1f + 0.1f * static_cast<float>(i)),
                                r.y + r.height * (0.1f + 0.1f * static_cast<float>(j)));
    // The stable sort keeps grid order among equally distant points, so the same layout gives the
    // same choice.
    std::stable_sort(points.begin(), points.end(), [&](const Vector2& a, const Vector2& b) {
        return glm::length(a - middle) < glm::length(b - middle);
    });
    for (const Vector2& at : points) {
        engine::Graphic* hit = ui->Raycast(at);
        if (!hit || !IsWithin(&hit->gameObject(), element)) continue;
        engine::Log::Debug("Autoplay: pressing ", element->name());
        Tap(at);
        // A minimum gap; a caller's longer Wait(Reaction()) extends it, since Wait keeps the later
        // frame.
        Wait(4);
        return true;
    }
    return false;
}

void AutoplayBot::Tap(const Vector2& at) { engine::Input::InjectTap(at); }

void AutoplayBot::Press(const Vector2& at) {
    engine::Input::InjectPointerDown(at);
    held_ = true;
    heldAt_ = at;
}

void AutoplayBot::Drag(const Vector2& to) {
    // Distance is measured from the last point sent, so tiny moves are dropped but still add up
    // until they reach a quarter of a pixel.
    if (!held_ || glm::length(to - heldAt_) < 0.25f) return;
    engine::Input::InjectPointerMove(to);
    heldAt_ = to;
}

void AutoplayBot::Release() {
    if (!held_) return;
    engine::Input::InjectPointerUp(heldAt_);
    held_ = false;
}

// Gives 15 to 30 frames, both ends included.
int AutoplayBot::Reaction() { return 15 + static_cast<int>(rng_() % 16); }

// Draws 0 to 999: p = 0.25 succeeds for 0 to 249, 0 never and 1 always. Each call advances rng_,
// so an added call shifts later draws.
bool AutoplayBot::Chance(float p) { return static_cast<float>(rng_() % 1000) < p * 1000; }
