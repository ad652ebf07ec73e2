#pragma once
// What solid boxes in a camera's view hide, on a coarse grid over the screen: per cell the farthest view
// depth at which one of their faces covers the whole cell. A piece whose screen box lies only over cells
// covered nearer than its own nearest point is hidden: a software rasteriser would fill every one of its
// pixels only to reject it at the depth test. Conservative throughout: a cell a face covers only in
// part hides nothing, a piece or box reaching behind the camera is never counted, and an orthographic
// view (every depth alike) hides nothing.
#include <array>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Rect.h"

namespace engine {

class OcclusionGrid {
public:
    // About 17 pixels a cell at 1080x1920: a 64-pixel tile of the sky is left out when the cells it
    // overlaps are covered, and finer cells lose less of it along the edges of what covers it.
    static constexpr int kColumns = 64, kRows = 112;

    // Starts over for a view (projection times world to camera).
    void Begin(const Matrix4& viewProj);
    // A box in model space that the piece fills solid and opaque.
    void AddBox(const Matrix4& model, const Bounds& box);
    // True when every pixel of `world` (a world-space box) lies behind a box added since Begin.
    bool Hides(const Bounds& world) const;
    // The parts of a width x height screen (pixels, y up) not proven covered, as few rectangles of
    // tile x tile blocks counted from the top (a software rasteriser's tiles): a block is left out only
    // when every cell it overlaps is covered nearer than `farthest` (the far plane; beyond it nothing
    // is drawn). Runs of a block row become rectangles; rows with the same runs merge. Beyond `most`
    // rectangles, the two whose bounding box adds the least area become that box (each rectangle
    // edge costs the tiles along it, so a few covered blocks may be drawn after all).
    void Uncovered(int width, int height, int tile, float farthest, int most, std::vector<Rect>& out) const;

private:
    Matrix4 viewProj_{1};
    std::array<float, kColumns * kRows> depth_{};
    bool any_ = false;
    // Uncovered's working lists, kept so that a frame allocates nothing once they have grown.
    mutable std::vector<int> open_, next_;
};

}  // namespace engine
