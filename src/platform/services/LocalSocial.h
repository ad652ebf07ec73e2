#pragma once
// The local social SDK: no platform behind it; it initialises at once and logs each call.
#include "platform/services/SocialService.h"

namespace engine {

class LocalSocial : public SocialService {
public:
    void Initialize(Initialized onInitialized = {}, VisibilityChanged onVisibilityChanged = {}) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;

private:
    bool initialized_ = false;
    VisibilityChanged visibility_;  // never called: nothing covers the game here
};

}  // namespace engine
