#pragma once
// The ready-made rewarded-advertisement button: a press shows a rewarded advertisement for its
// placement and then calls the result callback (true when watched to the end). With its
// advertisement behaviour disabled a press only runs the plain click listeners.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

class RewardedAdButton : public engine::Behaviour<RewardedAdButton> {
public:
    static constexpr const char* kTypeName = "RewardedAdButton";
    using Result = std::function<void(bool success)>;

    std::string _placement = "rewarded";
    bool _adEnabled = true;  // the advertisement behaviour

    void SetResultCallback(Result result) { _result = std::move(result); }
    // Runs on every press before anything else (the finish panel stops its lottery arrow here).
    void AddPressListener(std::function<void()> call) { _pressListeners.push_back(std::move(call)); }
    // Runs on a press while the advertisement behaviour is disabled.
    void AddClickListener(std::function<void()> call) { _clickListeners.push_back(std::move(call)); }
    void SetAdEnabled(bool on) { _adEnabled = on; }
    bool AdEnabled() const { return _adEnabled; }
    bool WaitingForAd() const { return _waiting; }

    // The press of the button (its UI button calls it; so can a test or the autoplay bot).
    void Press();

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_placement", _placement);
        f("_adEnabled", _adEnabled);
    }

private:
    void Deliver(bool success);

    Result _result;
    std::vector<std::function<void()>> _pressListeners, _clickListeners;
    bool _waiting = false;  // an advertisement is showing: further presses wait for its end
};

}  // namespace game
