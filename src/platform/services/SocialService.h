#pragma once
// The social platform's SDK: initialise it (with a completion callback and a callback for when the
// SDK covers or uncovers the game), ask whether it is initialised, report the app's activation.
#include <functional>

namespace engine {

class SocialService {
public:
    using Initialized = std::function<void()>;
    using VisibilityChanged = std::function<void(bool gameShown)>;

    virtual ~SocialService() = default;
    virtual void Initialize(Initialized onInitialized = {}, VisibilityChanged onVisibilityChanged = {}) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace engine
