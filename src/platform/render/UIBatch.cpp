#include "platform/render/UIBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderTexture.h"

namespace engine {

namespace {

// Larger regions are not looked at (a quad over them is drawn as it is).
constexpr long kMaxTexels = 64 * 1024;
// Only quads at least this large hide others or leave the blending run: smaller ones gain less
// than a draw call costs.
constexpr float kOccluderPixels = 1024;
constexpr float kUnblendedPixels = 4096;
// Filtered, scaled quads at least this large (the ring of a held joystick is 300x300, its knob
// 135x135) may be drawn from a copy of themselves; smaller ones save less than the copy costs.
constexpr float kPrescalePixels = 16384;
constexpr float kMostPrescaled = 2048;
// How many runs back a quad may move to join one of its state.
constexpr int kLookBack = 8;
// Texels within this of a whole pixel count as landing on it.
constexpr float kSnap = 1e-3f;

std::uint8_t ColorByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Box {
    float x0, y0, x1, y1;
    bool Empty() const { return !(x0 < x1 && y0 < y1); }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    Box Cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
    void Grow(const Box& o) {
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
};

Box BoxOf(const Rect& r) { return {r.x, r.y, r.xMax(), r.yMax()}; }

Box BoundsOf(const std::array<Vector2, 4>& c) {
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector2& p : c) b.Grow({p.x, p.y, p.x, p.y});
    return b;
}

// Corners bottom-left, bottom-right, top-right, top-left of an upright rectangle.
bool Upright(const std::array<Vector2, 4>& c) {
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x && c[1].x > c[0].x && c[3].y > c[0].y;
}

// Texture coordinates that change along x only between the first two corners and along y only
// between the first and last (flipped is fine).
bool UprightUv(const std::array<Vector2, 4>& uv) {
    return uv[0].y == uv[1].y && uv[2].y == uv[3].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x;
}

bool NearWhole(float v) { return std::fabs(v - std::round(v)) <= kSnap; }

// Along one axis: `pixels` wide from `start`, showing texels from `texel0` to `texel1` (in texels):
// each pixel centre on a texel centre.
bool OneToOne(float start, float pixels, float texel0, float texel1) {
    return std::fabs(std::fabs(texel1 - texel0) - pixels) <= kSnap && NearWhole(start) && NearWhole(texel0);
}

struct State {
    UIBatch::Shader shader;
    const TextureBase* texture;
    bool nearest, blend, clipped;
    Rect clip;
    bool picture = false;  // see Run::picture; always a run of its own
    bool prescaled = false;  // see Run::prescaled; likewise
    bool operator==(const State&) const = default;
};

// Whether a quad of state `q` may be drawn with `run`'s: the same shader, texture and clip; a small
// quad that could do without filtering or blending may have them (the same bytes, one draw fewer).
bool Joins(const State& run, const State& q, float area) {
    if (run.shader != q.shader || run.texture != q.texture || run.clipped != q.clipped || !(run.clip == q.clip)) return false;
    if (run.picture || q.picture || run.prescaled || q.prescaled) return false;
    const bool small = area < kUnblendedPixels;
    return (run.nearest == q.nearest || (q.nearest && small)) && (run.blend == q.blend || (!q.blend && small));
}

struct Prepared {
    UIBatch::Quad quad;
    std::shared_ptr<TextureBase> texture;
    State state;
    Box bounds;         // pixels it can touch (its clip included)
    bool occludes = false;  // opaque over the whole of `cover`
    Rect screen;            // a picture's or a prescaled quad's place
    Box cover{};
};

struct Group {
    State state;
    std::shared_ptr<TextureBase> texture;
    std::vector<std::size_t> members;  // into the prepared quads
    Rect screen;
    Box bounds;
};

}  // namespace

struct UIBatch::Work {
    std::vector<std::size_t> order;
    std::vector<Prepared> prepared;
    std::vector<bool> hidden;
    // The first `groupCount` are this frame's; those past it keep their members' storage.
    std::vector<Group> groups;
    std::size_t groupCount = 0;
};

UIBatch::UIBatch() : work_(std::make_unique<Work>()) {}
UIBatch::~UIBatch() = default;
UIBatch::UIBatch(UIBatch&&) noexcept = default;
UIBatch& UIBatch::operator=(UIBatch&&) noexcept = default;

std::size_t UIBatch::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.texture) ^ (std::hash<std::uint64_t>()(k.version) << 1);
    for (int v : {k.x0, k.y0, k.x1, k.y1}) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

UIBatch::Region UIBatch::Look(const TextureBase& base, const std::array<Vector2, 4>& uvs) {
    Region r;
    auto* tex = dynamic_cast<const Texture*>(&base);
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return r;
    const int w = tex->width(), h = tex->height();
    float u0 = uvs[0].x, u1 = uvs[0].x, v0 = uvs[0].y, v1 = uvs[0].y;
    for (const Vector2& uv : uvs) u0 = std::min(u0, uv.x), u1 = std::max(u1, uv.x), v0 = std::min(v0, uv.y), v1 = std::max(v1, uv.y);
    // The texels a bilinear fetch anywhere in [u0, u1] x [v0, v1] can reach, edges clamped.
    auto span = [](float a, float b, int size, int& lo, int& hi) {
        float s0 = a * static_cast<float>(size) - 0.5f, s1 = b * static_cast<float>(size) - 0.5f;
        if (!std::isfinite(s0) || !std::isfinite(s1)) return false;
        lo = std::clamp(static_cast<int>(std::floor(std::max(s0, -1.0f))), 0, size - 1);
        hi = std::clamp(static_cast<int>(std::floor(std::min(s1, static_cast<float>(size)))) + 1, 0, size - 1);
        return true;
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!span(u0, u1, w, x0, x1) || !span(v0, v1, h, y0, y1)) return r;
    if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxTexels) return r;
    Key key{tex->id(), tex->version(), x0, y0, x1, y1};
    if (auto it = regions_.find(key); it != regions_.end()) return it->second;
    if (regions_.size() > 4096) regions_.clear();  // textures come and go; keep the cache small

    const std::uint8_t* px = tex->pixels().data();
    // Rows are stored top first; texture row y (from the bottom) is stored row h - 1 - y.
    auto at = [&](int x, int y) { return px + (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4; };
    auto same = [](const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]; };
    r.known = r.uniform = r.opaque = r.invisible = r.flatAlongX = r.flatAlongY = true;
    const std::uint8_t* first = at(x0, y0);
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* rowStart = at(x0, y);
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t* p = at(x, y);
            r.uniform = r.uniform && same(p, first);
            r.opaque = r.opaque && p[3] == 255;
            r.invisible = r.invisible && p[3] == 0;
            r.flatAlongX = r.flatAlongX && same(p, rowStart);
            r.flatAlongY = r.flatAlongY && same(p, at(x, y0));
        }
        if (!r.uniform && !r.opaque && !r.invisible && !r.flatAlongX && !r.flatAlongY) break;
    }
    r.texel = {first[0], first[1], first[2], first[3]};
    regions_[key] = r;
    return r;
}

void UIBatch::Build(const Draw2D& queue, bool reduce) {
    quads_.clear();
    runs_.clear();
    opaqueCovers_.clear();
    if (!work_) work_ = std::make_unique<Work>();  // moved from
    const auto& items = queue.items();
    std::vector<Prepared>& prepared = work_->prepared;
    prepared.clear();
    prepared.reserve(items.size());
    queue.DrawingOrder(work_->order);
    for (std::size_t i : work_->order) {
        const Draw2D::Item& it = items[i];
        Prepared p;
        p.quad = {it.corners, it.uvs, it.color, it.outline};
        p.texture = it.texture;
        p.bounds = BoundsOf(it.corners);
        if (it.clipped) p.bounds = p.bounds.Cut(BoxOf(it.clip));
        Shader shader = it.outlined ? Shader::Outlined : it.texture ? Shader::Textured : Shader::Plain;
        p.state = {shader, it.texture.get(), false, true, it.clipped, it.clipped ? it.clip : Rect{}};
        if (!reduce) {
            prepared.push_back(std::move(p));
            continue;
        }
        if (p.bounds.Empty()) continue;  // clipped away
        const bool upright = Upright(it.corners);
        bool opaque = ColorByte(it.color.a) == 255;
        auto* picture = dynamic_cast<const Texture*>(it.texture.get());
        if (it.texture && !picture) {
            // A camera's picture, shown with alpha one.
        } else if (picture) {
            Region region = Look(*picture, it.uvs);
            if (shader == Shader::Textured && region.known && region.invisible) continue;
            if (shader == Shader::Textured && region.known && region.uniform) {
                // What the textured shader would give, byte for byte: colour times texel, rounded once.
                auto times = [](float c, std::uint8_t t) {
                    return static_cast<float>(std::lround(ColorByte(c) * static_cast<float>(t) / 255.0f)) / 255.0f;
                };
                const auto& t = region.texel;
                p.quad.color = {times(it.color.r, t[0]), times(it.color.g, t[1]), times(it.color.b, t[2]), times(it.color.a, t[3])};
                p.texture = nullptr;
                p.state.shader = Shader::Plain;
                p.state.texture = nullptr;
                opaque = ColorByte(p.quad.color.a) == 255;
            } else {
                opaque = opaque && shader == Shader::Textured && region.known && region.opaque;
            }
            if (p.state.shader != Shader::Plain) {
                bool exactX = false, exactY = false;
                if (upright && UprightUv(it.uvs)) {
                    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
                    exactX = region.flatAlongX ||
                             OneToOne(it.corners[0].x, it.corners[1].x - it.corners[0].x, it.uvs[0].x * w, it.uvs[1].x * w);
                    exactY = region.flatAlongY ||
                             OneToOne(it.corners[0].y, it.corners[3].y - it.corners[0].y, it.uvs[0].y * h, it.uvs[3].y * h);
                }
                p.state.nearest = picture->filter == Texture::Filter::Nearest || (exactX && exactY);
                // Filtered and scaled: resampled once at the size shown, then fetched one texel a pixel.
                const Box shown = BoundsOf(it.corners);
                const float x0 = std::floor(shown.x0), y0 = std::floor(shown.y0);
                const float w = std::ceil(shown.x1) - x0, h = std::ceil(shown.y1) - y0;
                if (!p.state.nearest && shader == Shader::Textured && upright && UprightUv(it.uvs) && x0 >= 0 && y0 >= 0 &&
                    (shown.x1 - shown.x0) * (shown.y1 - shown.y0) >= kPrescalePixels && w <= kMostPrescaled && h <= kMostPrescaled) {
                    p.state.prescaled = p.state.nearest = true;
                    p.screen = {x0, y0, w, h};
                }
            }
        }
        if (shader == Shader::Outlined) opaque = false;
        if (it.texture && !picture && upright && UprightUv(it.uvs)) {
            const float w = static_cast<float>(it.texture->width()), h = static_cast<float>(it.texture->height());
            p.state.nearest = OneToOne(it.corners[0].x, it.corners[1].x - it.corners[0].x, it.uvs[0].x * w, it.uvs[1].x * w) &&
                              OneToOne(it.corners[0].y, it.corners[3].y - it.corners[0].y, it.uvs[0].y * h, it.uvs[3].y * h);
            const Box shown = BoundsOf(it.corners);
            const bool whole = it.uvs[0] == Vector2(0, 0) && it.uvs[2] == Vector2(1, 1);
            const bool untinted = ColorByte(it.color.r) == 255 && ColorByte(it.color.g) == 255 && ColorByte(it.color.b) == 255 && opaque;
            if (p.state.nearest && whole && untinted && (!it.clipped || shown.Inside(BoxOf(it.clip)))) {
                p.state.picture = true;
                p.screen = {std::round(shown.x0), std::round(shown.y0), std::round(shown.x1 - shown.x0), std::round(shown.y1 - shown.y0)};
            }
        }
        const float area = (p.bounds.x1 - p.bounds.x0) * (p.bounds.y1 - p.bounds.y0);
        if (opaque && upright) {
            p.occludes = area >= kOccluderPixels;
            p.cover = p.bounds;  // an upright quad covers its bounds; a clip only cuts them
            p.state.blend = area < kUnblendedPixels;
        }
        prepared.push_back(std::move(p));
    }

    for (const Prepared& p : prepared)
        if (p.occludes) opaqueCovers_.push_back({p.cover.x0, p.cover.y0, p.cover.x1 - p.cover.x0, p.cover.y1 - p.cover.y0});

    // Drop what a later opaque quad covers: its pixels are all overwritten.
    std::vector<bool>& hidden = work_->hidden;
    hidden.assign(prepared.size(), false);
    if (reduce) {
        for (std::size_t j = prepared.size(); j-- > 0;) {
            if (!prepared[j].occludes) continue;
            for (std::size_t i = 0; i < j; ++i)
                if (!hidden[i] && prepared[i].bounds.Inside(prepared[j].cover)) hidden[i] = true;
        }
    }

    std::vector<Group>& groups = work_->groups;
    std::size_t& groupCount = work_->groupCount;
    groupCount = 0;
    for (std::size_t k = 0; k < prepared.size(); ++k) {
        if (hidden[k]) continue;
        const Prepared& p = prepared[k];
        int target = -1;
        for (int g = static_cast<int>(groupCount) - 1, steps = 0; g >= 0 && steps < (reduce ? kLookBack : 1); --g, ++steps) {
            if (Joins(groups[static_cast<std::size_t>(g)].state, p.state, (p.bounds.x1 - p.bounds.x0) * (p.bounds.y1 - p.bounds.y0))) {
                target = g;
                break;
            }
            const Group& passed = groups[static_cast<std::size_t>(g)];
            if (!reduce || !passed.bounds.Overlaps(p.bounds)) continue;
            bool overlaps = std::any_of(passed.members.begin(), passed.members.end(),
                                        [&](std::size_t m) { return prepared[m].bounds.Overlaps(p.bounds); });
            if (overlaps) break;
        }
        if (target < 0) {
            if (groupCount == groups.size()) groups.emplace_back();
            Group& fresh = groups[groupCount];
            fresh.state = p.state;
            fresh.texture = p.texture;
            fresh.members.clear();
            fresh.screen = p.screen;
            fresh.bounds = p.bounds;
            target = static_cast<int>(groupCount++);
        }
        Group& g = groups[static_cast<std::size_t>(target)];
        g.members.push_back(k);
        g.bounds.Grow(p.bounds);
    }
    for (std::size_t gi = 0; gi < groupCount; ++gi) {
        Group& g = groups[gi];
        Run run;
        run.first = quads_.size();
        run.count = g.members.size();
        run.shader = g.state.shader;
        run.texture = g.texture;
        run.nearest = g.state.nearest;
        run.blend = g.state.blend;
        run.clipped = g.state.clipped;
        run.clip = g.state.clip;
        run.picture = g.state.picture;
        run.screen = g.screen;
        run.prescaled = g.state.prescaled;
        for (std::size_t m : g.members) quads_.push_back(prepared[m].quad);
        runs_.push_back(std::move(run));
        g.texture = nullptr;  // a texture is not kept alive by a batch past its frame
    }
    prepared.clear();  // its textures are not kept alive past the frame
}

Rect UIBatch::OpenRows(int width, int height) const {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Covers may stack (a strip on a strip): grow each edge's band until no cover extends it.
    float below = 0, above = h;
    for (bool grew = true; grew && below < above;) {
        grew = false;
        for (const Rect& c : opaqueCovers_) {
            if (c.x > 0 || c.xMax() < w) continue;
            if (c.y <= below && c.yMax() > below && std::floor(c.yMax()) > below) below = std::floor(c.yMax()), grew = true;
            if (c.yMax() >= above && c.y < above && std::ceil(c.y) < above) above = std::ceil(c.y), grew = true;
        }
    }
    if (below >= above) return {0, 0, w, 0};
    return {0, below, w, above - below};
}

double UIBatch::pixels() const {
    double total = 0;
    for (const Quad& q : quads_) {
        auto tri = [](const Vector2& a, const Vector2& b, const Vector2& c) {
            return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        };
        total += tri(q.corners[0], q.corners[1], q.corners[2]) + tri(q.corners[0], q.corners[2], q.corners[3]);
    }
    return total;
}

}  // namespace engine
