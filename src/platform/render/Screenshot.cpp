/*
 * Copies the window's framebuffer into memory through OpenGL and encodes RGBA8 pixels as a PNG
 * with stb_image_write. SavePng chains the two steps and stops when the read fails, so a failed
 * read writes no file. The encoding step makes no GL calls and can take pixels from anywhere.
 * Failures are logged where they occur and returned as false.
 */
#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <cstring>

#include "platform/engine/Log.h"
#include "platform/render/Screen.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
// Private copy of the writer, so this file owns no symbols another part of the program might too.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool Screenshot::Read(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!SDL_GL_GetCurrentContext()) {
        Log::Error("Screenshot: no GL context to read from");
        return false;
    }
    width = Screen::width();
    height = Screen::height();
    // Widened before multiplying so the product is not computed in int; 540x960 gives 2,073,600
    // bytes.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    GLint previous = 0;
    // The caller's read framebuffer is remembered and bound again below, even when the read fails.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // On this path width and height are already set, but rgba still holds what the caller passed
    // in.
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::Error("Screenshot: reading the framebuffer failed (GL error ", err, ")");
        return false;
    }
    // GL reads bottom row first.
    rgba.resize(raw.size());
    // At height 960, output row 0 comes from raw row 959 and output row 959 from raw row 0.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
    return true;
}

bool Screenshot::SavePng(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!Read(rgba, w, h)) return false;
    return WritePng(path, rgba, w, h);
}

bool Screenshot::WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    // Signs are tested first because a negative size would turn huge as size_t. A buffer longer
    // than needed is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Screenshot: no picture to write to ", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot: could not write ", path);
        return false;
    }
    return true;
}

}  // namespace engine
