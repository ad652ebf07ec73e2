#pragma once
// The first-level tutorial: a pointing hand over the character until the player touches it, and two
// seconds into the flight a freeze with swipe arrows until the screen is touched. Done once: the
// preference "tutorial" remembers it. Each step is reported to analytics.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace game {

class Tutorial : public engine::Behaviour<Tutorial> {
public:
    static constexpr const char* kTypeName = "Tutorial";
    static constexpr float kFrozenTimeScale = 0.0001f;

    engine::Ref<engine::GameObject> _tutorialPanel;  // destroyed with the tutorial
    engine::Ref<engine::GameObject> _hand;
    engine::Ref<engine::GameObject> _arrows;

    void HandSetActive(bool value);
    // The character was launched.
    void Push();
    // Starts the motion check: the freeze two seconds later.
    void ShowMotion();

    bool IsFrozen() const { return _frozen; }
    bool PushEventSent() const { return _pushEventSend; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    // A touch (or mouse press) went down this frame anywhere on the screen, UI elements included.
    static bool TouchWentDown();

private:
    engine::Routine CheckingMotion();
    void HoldFreeze();

    bool _pushEventSend = false;
    bool _frozen = false;
};

}  // namespace game
