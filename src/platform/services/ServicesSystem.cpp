/*
 * Ties the services to the engine: they are made along with this system and ticked at the start of
 * each frame.
 */
#include "platform/services/ServicesSystem.h"

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace engine {

ServicesSystem::ServicesSystem() { Services::MakeLocal(); }

void ServicesSystem::BeginFrame() { Services::Tick(Engine::Current().unscaledDeltaTime()); }

// May be called repeatedly: it adds the system once, and does nothing without an engine.
void ServicesSystem::EnsureRunning() {
    if (!Engine::Exists()) return;
    Engine& e = Engine::Current();
    if (!e.GetSystem<ServicesSystem>()) e.AddSystem<ServicesSystem>();
}

}  // namespace engine
