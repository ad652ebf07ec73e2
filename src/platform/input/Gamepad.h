#pragma once
// The first connected SDL game controller: its left stick for steering and its rumble, which serves
// as the haptic success preset while it is connected.
#include <memory>

#include "platform/engine/Math.h"

struct _SDL_GameController;

namespace engine {

class Gamepad {
public:
    static constexpr float kDeadZone = 0.2f;

    Gamepad();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // A device was added (SDL device index) or removed (SDL instance id).
    void Added(int deviceIndex);
    void Removed(int instanceId);
    bool connected() const { return controller_ != nullptr; }
    // -1..1, y up; radial dead zone, rescaled so the stick still reaches 1.
    Vector2 stick() const;
    void Rumble(float lowFrequency, float highFrequency, float seconds);

private:
    void HookHaptics();
    void UnhookHaptics();

    _SDL_GameController* controller_ = nullptr;
    int instanceId_ = -1;
    // Lets the haptics hook outlive this gamepad safely.
    std::shared_ptr<Gamepad*> self_;
    void* hooked_ = nullptr;  // the haptics service that got our rumble
};

}  // namespace engine
