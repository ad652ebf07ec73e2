/*
 * Keeps one screen size and DPI scale for the whole process, and turns window or 0..1 points
 * measured from the top into pixels measured from the bottom.
 */
#include "platform/render/Screen.h"

namespace engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
float g_dpi = 1;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
    g_width = width < 1 ? 1 : width;
    g_height = height < 1 ? 1 : height;
}
float Screen::dpiScale() { return g_dpi; }
void Screen::SetDpiScale(float scale) { g_dpi = scale > 0 ? scale : 1; }

Vector2 Screen::FromWindowPoint(float x, float y) {
    // At scale 2 and height 1080, (10, 20) becomes (20, 1040).
    return {x * g_dpi, static_cast<float>(g_height) - y * g_dpi};
}

Vector2 Screen::FromNormalized(float x, float y) {
    return {x * static_cast<float>(g_width), (1 - y) * static_cast<float>(g_height)};
}

}  // namespace engine
