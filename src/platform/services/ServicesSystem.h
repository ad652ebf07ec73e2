#pragma once
// Gives the outside services the frame's real time (house advertisements count down on it).
// The app adds it; a service that needs it adds one to the running engine on first use.
#include "platform/engine/System.h"

namespace engine {

class ServicesSystem : public System {
public:
    void BeginFrame() override;
    // Adds a ServicesSystem to the running engine unless it has one.
    static void EnsureRunning();
};

}  // namespace engine
