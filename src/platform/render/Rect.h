#pragma once
// An axis-aligned rectangle: x, y is the bottom-left corner (screen pixels or texture coordinates).

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
