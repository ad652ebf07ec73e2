/*
 * Completes initialisation inside the call itself and ignores app activation until that has
 * happened.
 */
#include "platform/services/LocalSocial.h"

#include <utility>

#include "platform/engine/Log.h"

namespace engine {

void LocalSocial::Initialize(Initialized onInitialized, VisibilityChanged onVisibilityChanged) {
    visibility_ = std::move(onVisibilityChanged);
    if (!initialized_) Log::Debug("Social: SDK initialised");
    initialized_ = true;
    // Called last, so the callback already finds the SDK initialised and may call ActivateApp.
    if (onInitialized) onInitialized();
}

void LocalSocial::ActivateApp() {
    if (!initialized_) {
        Log::Debug("Social: app activation ignored, the SDK is not initialised");
        return;
    }
    Log::Debug("Social: app activated");
}

}  // namespace engine
