/*
 * Polls the last save error every frame and mirrors it in a banner built once in code. Update
 * compares the error with the one it last handled, and only a difference changes the caption and
 * the hide time; the panel's visibility then follows from those two stored values.
 */
#include "flow/SaveFailureNotice.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/SaveLoad.h"

namespace game {

SaveFailureNotice& SaveFailureNotice::Create() {
    engine::GameObject& o = engine::GameObject::Create("SaveFailureNotice");
    auto& notice = o.AddComponent<SaveFailureNotice>();
    engine::DontDestroyOnLoad(o);
    return notice;
}

std::string SaveFailureNotice::Caption(const std::string& reason) { return "Progress could not be saved: " + reason; }

void SaveFailureNotice::Awake() {
    // A second Awake would otherwise add another canvas and panel.
    if (!_panel) Build();
}

void SaveFailureNotice::Build() {
    auto& canvas = gameObject().AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    engine::GameObject& panel = engine::GameObject::Create("Notice", &transform());
    auto& rect = engine::RectTransform::Of(panel);
    rect.Place({0.5f, 1}, {0, -40}, {1000, 170});
    panel.AddComponent<engine::Image>().color = {0.55f, 0.08f, 0.08f, 0.92f};
    engine::GameObject& label = engine::GameObject::Create("Text", &panel.transform());
    engine::RectTransform::Of(label).Stretch();
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 40;
    text.alignment = engine::Text::Anchor::MiddleCenter;
    text.color = {1, 1, 1, 1};
    _panel = &panel;
    _text = &text;
    // Only the child panel is hidden, so this object stays active and its Update can show the
    // panel later.
    panel.SetActive(false);
}

void SaveFailureNotice::Update() {
    // A new failure (or a new reason) shows the notice again; a save that works clears it.
    const std::optional<std::string> error = SaveLoad::LastSaveError();
    // Unscaled, so the notice still times out while the game's time scale is near zero.
    const float now = engine::Time::unscaledTime();
    // The same reason repeated does not extend the display: shown at 10 s, it hides at 15 s even
    // if saving fails again at 12 s.
    if (error != _shownError) {
        _shownError = error;
        if (error) {
            if (engine::Text* text = _text.get()) text->text = Caption(*error);
            _hideAt = now + kShownSeconds;
        } else {
            _hideAt = now;
        }
    }
    if (engine::GameObject* panel = _panel.get()) {
        const bool show = _shownError && now < _hideAt;
        if (panel->activeSelf() != show) panel->SetActive(show);
    }
}

bool SaveFailureNotice::Shown() const {
    const engine::GameObject* panel = _panel.get();
    return panel && panel->activeInHierarchy();
}

const std::string& SaveFailureNotice::Text() const {
    // Static, so the returned reference stays valid when there is no label.
    static const std::string none;
    const engine::Text* text = _text.get();
    return text ? text->text : none;
}

}  // namespace game
