#pragma once
// The social SDK for tests: scripted initialisation result, recorded calls, and a way to play the
// SDK covering and uncovering the game.
#include <string>
#include <utility>
#include <vector>

#include "platform/services/SocialService.h"

namespace engine {

class ScriptedSocial : public SocialService {
public:
    void SetInitializeSucceeds(bool ok) { succeeds_ = ok; }
    void SetInitialized(bool on) { initialized_ = on; }
    // What the SDK's own screens would cause.
    void ChangeVisibility(bool gameShown) {
        if (visibility_) visibility_(gameShown);
    }

    void Initialize(Initialized onInitialized = {}, VisibilityChanged onVisibilityChanged = {}) override {
        calls_.push_back("Initialize");
        visibility_ = std::move(onVisibilityChanged);
        initialized_ = succeeds_;
        if (onInitialized) onInitialized();  // the SDK reports completion either way
    }
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override { calls_.push_back("ActivateApp"); }

    // "Initialize", "ActivateApp" in call order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    bool succeeds_ = true, initialized_ = false;
    VisibilityChanged visibility_;
    std::vector<std::string> calls_;
};

}  // namespace engine
