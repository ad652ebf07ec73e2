#pragma once
// The start scene: waits for the advertising service, shows the banner, loads the stored level.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace game {

class StartScene : public engine::Behaviour<StartScene> {
public:
    void Start() override;

private:
    engine::Routine Loading();
};

}  // namespace game
