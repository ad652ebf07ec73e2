#pragma once
// Game time as components read it. Inside FixedUpdate, time() is the fixed-step time and
// deltaTime() the fixed step.

namespace engine {

class Time {
public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float realtimeSinceStartup();
    static long frameCount();
};

}  // namespace engine
