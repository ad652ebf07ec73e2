/*
 * Keeps at most one SDL controller open, giving its left stick as a vector and driving its motors.
 * Added opens a device and hooks its rumble into the local haptics service; Removed and the
 * destructor unhook first, then close the handle. The hook holds a weak pointer to the object, so
 * a pulse that arrives after destruction does nothing.
 */
#include "platform/input/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/Services.h"

namespace engine {

Gamepad::Gamepad() : self_(std::make_shared<Gamepad*>(this)) {}

Gamepad::~Gamepad() {
    UnhookHaptics();
    if (controller_) SDL_GameControllerClose(controller_);
}

void Gamepad::Added(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_) {
        Log::Warn("Gamepad: could not open device ", deviceIndex, " (", SDL_GetError(), ")");
        return;
    }
    // Added gets a device index, but Removed gets an instance id, so the id is kept for that
    // comparison.
    instanceId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    const char* name = SDL_GameControllerName(controller_);
    Log::Debug("Gamepad connected: ", name ? name : "unnamed");
    HookHaptics();
}

void Gamepad::Removed(int instanceId) {
    if (!controller_ || instanceId != instanceId_) return;
    UnhookHaptics();
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    instanceId_ = -1;
    Log::Debug("Gamepad disconnected");
}

Vector2 Gamepad::stick() const {
    if (!controller_) return Vector2(0);
    auto axis = [&](SDL_GameControllerAxis a) {
        return static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f;
    };
    // SDL's y axis grows downwards, hence the minus.
    Vector2 v(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));
    float length = glm::length(v);
    if (length <= kDeadZone) return Vector2(0);
    // A length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so the output grows from zero at the dead
    // zone's edge. The min caps diagonals longer than 1.
    float scaled = std::min(1.0f, (length - kDeadZone) / (1 - kDeadZone));
    return v * (scaled / length);
}

void Gamepad::Rumble(float low, float high, float seconds) {
    if (!controller_) return;
    auto motor = [](float f) { return static_cast<Uint16>(std::clamp(f, 0.0f, 1.0f) * 65535.0f); };
    SDL_GameControllerRumble(controller_, motor(low), motor(high),
                             static_cast<Uint32>(std::max(0.0f, seconds) * 1000.0f));
}

void Gamepad::HookHaptics() {
    // Only the local haptics plays through a rumble; a service a test or the app installed is left alone.
    auto* local = dynamic_cast<LocalHaptics*>(&Services::Haptics());
    if (!local) return;
    std::weak_ptr<Gamepad*> weak = self_;
    local->SetRumble([weak](const RumblePulse& p) {
        if (auto self = weak.lock()) (*self)->Rumble(p.lowFrequency, p.highFrequency, p.seconds);
    });
    hooked_ = local;
}

void Gamepad::UnhookHaptics() {
    if (!hooked_) return;
    // Another service may have been installed since the hook was set; hooked_ is only compared,
    // never dereferenced.
    if (auto* local = dynamic_cast<LocalHaptics*>(&Services::Haptics()); local == hooked_) local->SetRumble(nullptr);
    hooked_ = nullptr;
}

}  // namespace engine
