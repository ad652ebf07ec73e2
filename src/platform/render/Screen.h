#pragma once
// The size in pixels of what the game draws into. The window keeps it current; headless runs keep
// the configured size (540x960 portrait by default), so cameras project the same way with or without GL.
#include "platform/engine/Math.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    // Sizes below 1 pixel are raised to 1, so projections never divide by zero.
    static void SetSize(int width, int height);
    // Drawable pixels per window point (2 on a high-DPI display).
    static float dpiScale();
    static void SetDpiScale(float scale);
    // A window point (SDL mouse and touch events: points, origin top-left) as a screen pixel
    // (origin bottom-left), the space cameras and 2D drawing use.
    static Vector2 FromWindowPoint(float x, float y);
    // A normalised touch position (0..1, origin top-left) as a screen pixel.
    static Vector2 FromNormalized(float x, float y);
};

}  // namespace engine
