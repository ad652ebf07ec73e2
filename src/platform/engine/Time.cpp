/*
 * Forwards every clock read to the current engine and keeps no time of its own, so a value is
 * whatever the engine reports at the moment of the call; SetTimeScale is the one write.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace engine {

float Time::time() { return Engine::Current().time(); }
float Time::deltaTime() { return Engine::Current().deltaTime(); }
float Time::unscaledTime() { return Engine::Current().unscaledTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
float Time::realtimeSinceStartup() { return Engine::Current().realtimeSinceStartup(); }
long Time::frameCount() { return Engine::Current().frameCount(); }

}  // namespace engine
