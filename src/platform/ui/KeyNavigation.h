#pragma once
// Keyboard and gamepad navigation of a panel: the arrows (or the d-pad) move a focus frame between
// the panel's pressable buttons by their places on the screen, Enter (or A) presses the focused one,
// Esc (or B) presses the panel's cancel button. A panel that browses items (the shop's skins) takes
// left and right for browsing instead. Only the most recently shown navigator that is still on the
// screen answers, so a prompt opened over a panel takes the keys until it closes.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class KeyNavigation : public Behaviour<KeyNavigation> {
public:
    static constexpr const char* kTypeName = "KeyNavigation";
    enum class Move { Up, Down, Left, Right };

    Ref<Button> cancel;        // Esc / B
    Ref<Button> defaultFocus;  // where the focus starts; else the topmost, leftmost button
    // Browsing: when they have listeners, left and right call them instead of moving the focus.
    UIEvent onLeft, onRight;

    // The navigator that answers the keys now, or null.
    static KeyNavigation* Current();
    // The pressable buttons of the panel (nested navigators' buttons excluded).
    std::vector<Button*> Candidates() const;
    Button* Focused();
    void Focus(Button* button);
    // What a key does (tests and the update call these).
    void Navigate(Move move);
    void Submit();
    void Cancel();
    bool FocusShown() const { return focusShown_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(FieldVisitor& f) override;

private:
    void ShowFocus();
    void Collect(Transform& t, std::vector<Button*>& out) const;

    Ref<Button> focus_;
    Ref<GameObject> mark_;
    bool focusShown_ = false;
    long order_ = 0;
    long enabledFrame_ = -1;
};

}  // namespace engine
