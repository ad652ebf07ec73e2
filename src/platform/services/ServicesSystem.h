#pragma once
// Gives the outside services the frame's real time (house advertisements count down on it).
// The app adds it; a service that needs it adds one to the running engine on first use. Made, it
// makes the local services not installed yet (Services::MakeLocal), ahead of play.
#include "platform/engine/System.h"

namespace engine {

class ServicesSystem : public System {
public:
    ServicesSystem();
    void BeginFrame() override;
    // Adds a ServicesSystem to the running engine unless it has one.
    static void EnsureRunning();
};

}  // namespace engine
