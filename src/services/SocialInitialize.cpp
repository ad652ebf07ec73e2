/*
 * Activates the app at once when the social SDK is already initialized; otherwise it starts the
 * SDK and activates the app from the completion callback. The other callback sets the time scale
 * to 0 while the game is hidden and to 1 when it shows again.
 */
#include "services/SocialInitialize.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"

namespace game {

void SocialInitialize::Awake() {
    engine::SocialService& social = engine::Services::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Initialize(
        [] {
            engine::SocialService& s = engine::Services::Social();
            if (s.IsInitialized()) s.ActivateApp();
            else engine::Log::Warn("Failed to Initialize the Social SDK");
        },
        [](bool gameShown) { engine::Time::SetTimeScale(gameShown ? 1.0f : 0.0f); });
}

}  // namespace game
