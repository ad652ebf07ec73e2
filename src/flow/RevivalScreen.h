#pragma once
// The revival offer when the character is down to its last whole part or dies: a countdown, and a
// revive button that plays the "ReviveAd" rewarded advertisement. Watched to the end it revives the
// character; a failed advertisement or the end of the countdown leads to game over.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class RevivalScreen : public engine::Behaviour<RevivalScreen> {
public:
    static constexpr const char* kTypeName = "RevivalScreen";
    static constexpr const char* kPlacement = "ReviveAd";

    engine::Ref<engine::Text> _timer;
    engine::Ref<engine::Image> _counterIndicator;  // radial, 1 at the start, 0 at the end
    engine::Ref<engine::Button> _reviveButton;
    int _timeToActivate = 10;  // countdown units; each step takes 0.01 of a unit

    // (Re)starts the countdown.
    void ActivateTimer();
    void StopTimer();
    void WatchReviveAd();
    void Revive(bool isSuccess);

    float TimeLeft() const { return _timeLeft; }
    bool IsCounting() const { return _counting; }

    // The revive button's press, bound once: at the level's load (the UI calls it) or as it starts.
    void BindButton();
    void Start() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine StartCounting();
    bool _bound = false;
    void ShowTime(float shown);

    float _timeLeft = 0;
    bool _counting = false;
    engine::RoutineHandle _countdown;
};

}  // namespace game
