#pragma once
// The OpenGL 3.3 core / GLES 3.0 renderer. Per camera (target-texture cameras first, then by depth):
// the sky gradient where no solid box covers the screen (handed to the rasteriser at once), the
// clear, opaque meshes instanced by mesh, the level's static batches (one draw per material), blob
// shadows, transparent meshes back to front, particles as
// camera-facing quads (one instanced draw per system); then the 2D queue over the screen (made ready by
// UIBatch before the cameras; a target-texture camera whose picture it shows one to one draws straight
// onto the screen there instead of into its texture). Swaps the window at
// the end of the frame, so end-of-frame routines can still read the finished picture (Screenshot).
// If its shaders do not build it logs once and draws nothing.
#include <memory>
#include <string>

#include "platform/render/RenderSystem.h"

namespace engine {

class Window;

class GLRenderSystem : public RenderSystem {
public:
    // Uses the GL context current on this thread; `window` (optional) is swapped after each frame.
    explicit GLRenderSystem(Window* window = nullptr);
    ~GLRenderSystem() override;

    bool ok() const;
    bool isGles() const;
    // glFinish after drawing, for honest frame times on a software rasteriser.
    bool finishEachFrame = false;
    // glFinish before and after the 2D queue too, so RenderStats::uiMs holds what it costs alone
    // (the overlays' painting, the upload and the raster threads' pixels).
    bool timeUI = false;
    // The 2D queue drawn with fewer pixels and draws for the same picture (see UIBatch); false draws
    // every quad as queued, to compare.
    bool reduceUI = true;
    // Triangles facing away from the camera left out on the CPU before the GL shades and culls them
    // (see FacingTriangles.h); false hands every triangle over, to compare.
    bool cullBackFaces = true;
    // The main camera's sky only where its solid boxes leave the screen open (whole 64-pixel tiles);
    // false fills it whole, to compare.
    bool cutSky = true;
    // The first camera's sky drawn and handed to the raster threads before the frame's shadows, 2D
    // vertices and culling are made (see Impl::SkyAhead); false after them, to compare.
    bool skyAhead = true;
    // Large, filtered and scaled 2D quads drawn from a copy of themselves made once (see UIBatch::Run::
    // prescaled); false draws them filtered every frame, to compare.
    bool prescaleUI = true;
    // A camera drawn on the screen before the 2D queue leaves out the rows that opaque quads across
    // the whole width overwrite (a banner; see UIBatch::OpenRows); false draws them, to compare.
    bool cutUnderUI = true;
    // A spare switch for measuring: no code that ships reads it. A change being tried is put behind
    // it for the while, so `bench_render --ab trial` times it against the current path on alternate
    // frames of one run; off in play.
    bool trial = false;

    // Told around each draw of the cameras' passes, to count or time them one by one
    // (bench_render --list-draws); none in play.
    struct DrawProbe {
        virtual ~DrawProbe() = default;
        virtual void OnCamera(const Camera& camera) = 0;
        // `pass`: clear, sky, opaque, static, blobs, transparent, particles.
        virtual void Before(const char* pass, const std::string& what, int instances, int triangles) = 0;
        virtual void After() = 0;
        // Right after a batch was handed to the raster threads (glFlush).
        virtual void HandedOver() {}
    };
    DrawProbe* probe = nullptr;

    void Render() override;
    void EndFrame() override;
    // The next frame merges the new scene's static pieces again.
    void SceneUnloaded() override;

private:
    // The 2D queue (painted and made ready before the cameras) drawn over the screen.
    void DrawUI();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Window* window_;
};

}  // namespace engine
