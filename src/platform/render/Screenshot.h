#pragma once
// Reads the finished picture back from the default framebuffer: to memory or to a PNG file.
// Call it after the renderer has drawn and before the swap, e.g. from a routine after
// co_await EndOfFrame(). Without a GL context it logs and returns false.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // RGBA8, top row first (as image files store it), at the screen's pixel size.
    static bool Read(std::vector<std::uint8_t>& rgba, int& width, int& height);
    static bool SavePng(const std::string& path);
    // Writes an RGBA8 picture (top row first) as a PNG file.
    static bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
};

}  // namespace engine
