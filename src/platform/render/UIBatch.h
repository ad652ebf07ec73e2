#pragma once
// The 2D queue made ready to draw: the same picture with fewer shaded pixels and fewer draws, which
// is what a software rasteriser pays for. Each quad is looked at once a frame:
// - hidden: wholly under a later opaque quad, it is dropped;
// - invisible: every texel it can sample is fully transparent, it is dropped;
// - one colour: every texel it can sample is the same, it is drawn as plain colour (no texture fetch);
// - one to one: its texels land on whole pixels (or do not vary along an axis), it samples without
//   filtering, which gives the same colours for less work;
// - opaque and large, it is drawn without blending;
// - large, filtered and scaled (the joystick's ring), it is drawn from a copy of itself resampled once
//   at the size it is shown, unfiltered: the same filtered texels, fetched once instead of four times.
// Then quads that share every state form one run (one draw call). A quad may join an earlier run
// of its state when it overlaps nothing drawn since, so the picture cannot change.
// A RenderTexture counts as opaque: the renderer shows a camera's picture with alpha one.
// Such a picture shown one to one is a run of its own, marked, so the renderer can have its camera
// draw it in place on the screen instead of into the texture and then copying it.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Draw2D.h"

namespace engine {

class UIBatch {
public:
    enum class Shader { Plain, Textured, Outlined };

    struct Quad {
        std::array<Vector2, 4> corners;  // bottom-left, bottom-right, top-right, top-left
        std::array<Vector2, 4> uvs;
        Color color;
        Color outline;  // outlined glyphs only
    };

    // Consecutive quads drawn with one call.
    struct Run {
        std::size_t first = 0, count = 0;
        Shader shader = Shader::Plain;
        std::shared_ptr<TextureBase> texture;  // null for plain colour
        bool nearest = false;  // sample without filtering
        bool blend = true;
        bool clipped = false;
        Rect clip;
        // A camera's picture shown whole, opaque and untinted, one texel on each whole pixel of
        // `screen` and not cut by its clip: its camera may draw it straight onto the screen there.
        bool picture = false;
        Rect screen;
        // A single quad, filtered and scaled, that the renderer may draw from a copy of itself:
        // drawn once, tinted and unblended, into a target, then fetched from there one texel a
        // pixel, untinted (`nearest` holds for the copy). `screen`: the whole pixels it touches.
        bool prescaled = false;
    };

    UIBatch();
    ~UIBatch();
    UIBatch(UIBatch&&) noexcept;
    UIBatch& operator=(UIBatch&&) noexcept;

    // `reduce` false takes every quad as queued, each with its own texture and blending (to compare).
    void Build(const Draw2D& queue, bool reduce = true);

    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<Run>& runs() const { return runs_; }
    // Screen pixels the quads cover, summed (overdraw counts again).
    double pixels() const;
    // The rows of a `width` x `height` screen left open by opaque quads that reach across the whole
    // width from its bottom or top edge (a banner): what lies under those quads is overwritten, so
    // a camera drawn before the queue need not draw there. Whole rows, y up from the bottom; the
    // whole screen when nothing covers an edge, empty when the covers meet.
    Rect OpenRows(int width, int height) const;

private:
    // What a quad's texture holds where it samples (bilinear footprint included).
    struct Region {
        bool known = false;     // false: the texture's pixels were not looked at
        bool uniform = false;   // one colour everywhere, `texel`
        bool opaque = false;    // alpha 255 everywhere
        bool invisible = false; // alpha 0 everywhere
        bool flatAlongX = false, flatAlongY = false;  // each row (column) one colour
        std::array<std::uint8_t, 4> texel{};
    };
    struct Key {
        std::uint64_t texture, version;
        int x0, y0, x1, y1;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    Region Look(const TextureBase& texture, const std::array<Vector2, 4>& uvs);

    std::vector<Quad> quads_;
    std::vector<Run> runs_;
    std::vector<Rect> opaqueCovers_;  // what each opaque, upright quad overwrites whole
    // Build's working lists, kept with their storage from frame to frame.
    struct Work;
    std::unique_ptr<Work> work_;
    std::unordered_map<Key, Region, KeyHash> regions_;
};

}  // namespace engine
