#pragma once
// Starts the social platform's SDK when the game starts (or reports the app's activation when it
// already runs); while the SDK's own screens cover the game, the game's time stands still.
#include "platform/engine/Component.h"

namespace game {

class SocialInitialize : public engine::Behaviour<SocialInitialize> {
public:
    static constexpr const char* kTypeName = "SocialInitialize";

    void Awake() override;
};

}  // namespace game
