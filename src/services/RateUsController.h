#pragma once
// Decides before the finish panel of every third level whether to ask for a rating, shows the
// prompt, records the answer, starts the store's review flow on "yes" and then opens the panel.
// A "yes" is never asked again; a "no" or close is asked again after RateUsDelaySec at the earliest.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "save/DateTime.h"

namespace game {

class FinishPanel;
class UIRateUs;

class RateUsController : public engine::Behaviour<RateUsController> {
public:
    static constexpr const char* kTypeName = "RateUsController";

    float RateUsDelaySec = 259200;  // three days
    engine::Ref<game::UIRateUs> UIRateUs;
    engine::Ref<FinishPanel> fPanel;

    // True when the prompt is shown: the caller then waits for StartOpening.
    bool ShowRateUs(FinishPanel* a_fPanel, int IntParam, bool BoolParam, float FloatParam);

    virtual void OnYesClick();
    virtual void OnNoClick();
    virtual void OnCloseClick();
    virtual bool ShowRateUsCondition(int IntParam, bool BoolParam, float FloatParam);
    virtual void ShowRateUsPanel();

    // The current UTC time; replaceable so a test can move the clock.
    virtual DateTime UtcNow() const { return DateTime::UtcNow(); }
    // The refusal delay has run out (an empty or unreadable last refusal counts as run out).
    bool DelayElapsed() const;

    void Fields(engine::FieldVisitor& f) override {
        f("RateUsDelaySec", RateUsDelaySec);
        f("UIRateUs", UIRateUs);
        f("fPanel", fPanel);
    }

private:
    void Refused();
    void HidePanel();
    void OpenFinishPanel();
    engine::Routine StoreReview();
};

}  // namespace game
