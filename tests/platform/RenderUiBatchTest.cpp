// What UIBatch does with the 2D queue before it is drawn: hidden and invisible quads go, one-colour
// texture parts become plain colour, one-to-one texels are sampled unfiltered, and runs keep the
// drawing order wherever quads overlap. (That the picture stays the same is UiRenderTest's.)
#include <gtest/gtest.h>

#include "platform/render/RenderTexture.h"
#include "platform/render/UIBatch.h"

using namespace engine;

namespace {

// A w x h texture, every texel `rgba`, except those `odd` says, which are (0, 0, 0, 0).
template <class Odd>
TexturePtr Picture(int w, int h, std::array<std::uint8_t, 4> rgba, Odd odd) {
    auto t = Texture::SolidColor(w, h, rgba[0], rgba[1], rgba[2], rgba[3]);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (odd(x, y))
                for (int k = 0; k < 4; ++k) t->pixels()[(static_cast<std::size_t>(y) * w + x) * 4 + k] = 0;
    return t;
}
TexturePtr Solid(std::array<std::uint8_t, 4> rgba) { return Picture(8, 8, rgba, [](int, int) { return false; }); }
TexturePtr Checker() { return Picture(8, 8, {255, 255, 255, 255}, [](int x, int y) { return (x + y) % 2 == 1; }); }

std::size_t Quads(const UIBatch& b) { return b.quads().size(); }

}  // namespace

TEST(UiBatch, QuadsUnderALaterOpaqueOneAreDroppedAndOnlyThose) {
    struct Case {
        const char* what;
        Rect cover;
        Color color;
        bool checker;  // the cover's texture has transparent texels
        std::size_t kept;
    };
    const Case cases[] = {
        {"opaque plain cover", {0, 0, 100, 100}, {1, 1, 1, 1}, false, 1},
        {"translucent cover", {0, 0, 100, 100}, {1, 1, 1, 0.9f}, false, 2},
        {"cover short of one edge", {0, 0, 100, 39}, {1, 1, 1, 1}, false, 2},
        {"cover with holes", {0, 0, 100, 100}, {1, 1, 1, 1}, true, 2},
    };
    for (const Case& c : cases) {
        Draw2D q;
        q.DrawRect({10, 10, 30, 30}, {1, 0, 0, 1}, Checker());
        if (c.checker) q.DrawRect(c.cover, c.color, Checker());
        else q.DrawRect(c.cover, c.color);
        UIBatch b;
        b.Build(q);
        EXPECT_EQ(Quads(b), c.kept) << c.what;
    }
    // Order counts: the same cover drawn first hides nothing.
    Draw2D q;
    q.DrawRect({0, 0, 100, 100}, {1, 1, 1, 1});
    q.DrawRect({10, 10, 30, 30}, {1, 0, 0, 1}, Checker());
    UIBatch b;
    b.Build(q);
    EXPECT_EQ(Quads(b), 2u);
}

TEST(UiBatch, AOneColourPartOfATextureIsPlainColourWithTheSameBytes) {
    Draw2D q;
    // Half-transparent grey texels under a tint: the product, rounded once as the shader rounds it.
    q.DrawRect({0, 0, 50, 50}, {0.5f, 1, 0.2f, 0.6f}, Solid({200, 100, 50, 128}));
    // A fully transparent part draws nothing at all.
    q.DrawRect({60, 0, 50, 50}, {1, 1, 1, 1}, Solid({255, 255, 255, 0}));
    // Mixed texels stay textured.
    q.DrawRect({120, 0, 50, 50}, {1, 1, 1, 1}, Checker());
    UIBatch b;
    b.Build(q);
    ASSERT_EQ(Quads(b), 2u);
    ASSERT_EQ(b.runs().size(), 2u);
    EXPECT_EQ(b.runs()[0].shader, UIBatch::Shader::Plain);
    EXPECT_EQ(b.runs()[0].texture, nullptr);
    const Color c = b.quads()[0].color;
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    EXPECT_EQ(byte(c.r), 100);  // 128/255 * 200 = 100.4
    EXPECT_EQ(byte(c.g), 100);
    EXPECT_EQ(byte(c.b), 10);   // 51/255 * 50
    EXPECT_EQ(byte(c.a), 77);   // 153/255 * 128 = 76.8
    EXPECT_EQ(b.runs()[1].shader, UIBatch::Shader::Textured);
}

// A large scaled quad is drawn from a copy of itself (made by the renderer), fetched one texel a
// pixel: marked, with the whole pixels it touches.
TEST(UiBatch, TexelsLandingOnWholePixelsAreSampledUnfiltered) {
    struct Case {
        const char* what;
        Rect at;
        Rect uv;
        bool nearest, prescaled;
    };
    const Case cases[] = {
        {"one to one", {10, 20, 8, 8}, {0, 0, 1, 1}, true, false},
        {"one to one, part of the texture", {10, 20, 4, 2}, {0.25f, 0.5f, 0.5f, 0.25f}, true, false},
        {"half a pixel off", {10.5f, 20, 8, 8}, {0, 0, 1, 1}, false, false},
        {"scaled up", {10, 20, 16, 16}, {0, 0, 1, 1}, false, false},
        {"texels half off", {10, 20, 8, 8}, {0.0625f, 0, 1, 1}, false, false},
        {"scaled up and large", {10.4f, 20.6f, 200, 150}, {0, 0, 1, 1}, true, true},
        {"scaled up, large, partly left of the screen", {-10, 20, 200, 150}, {0, 0, 1, 1}, false, false},
    };
    for (const Case& c : cases) {
        Draw2D q;
        q.DrawRect(c.at, {1, 1, 1, 0.5f}, Checker(), c.uv);
        UIBatch b;
        b.Build(q);
        ASSERT_EQ(b.runs().size(), 1u) << c.what;
        EXPECT_EQ(b.runs()[0].nearest, c.nearest) << c.what;
        EXPECT_EQ(b.runs()[0].prescaled, c.prescaled) << c.what;
        if (c.prescaled) {
            EXPECT_EQ(b.runs()[0].screen, (Rect{10, 20, 201, 151})) << c.what;
        }
    }
    // Drawn as queued, nothing is.
    Draw2D large;
    large.DrawRect({10, 20, 200, 150}, {1, 1, 1, 1}, Checker());
    UIBatch asQueued;
    asQueued.Build(large, false);
    EXPECT_FALSE(asQueued.runs()[0].prescaled);
    // Stripes stretched along themselves: no texel changes along the stretch, so no filtering is needed.
    Draw2D q;
    q.DrawRect({0, 0, 300, 8}, {1, 1, 1, 1}, Picture(8, 8, {255, 255, 255, 255}, [](int, int y) { return y % 2 == 0; }));
    UIBatch b;
    b.Build(q);
    EXPECT_TRUE(b.runs()[0].nearest);
}

TEST(UiBatch, RunsJoinAcrossQuadsTheyDoNotOverlapAndKeepOrderWhereTheyDo) {
    TexturePtr glyphs = Checker();
    auto build = [&](const Rect& between, bool reduce) {
        Draw2D q;
        q.DrawRect({0, 0, 10, 10}, {1, 1, 1, 1}, glyphs);
        q.DrawRect(between, {0, 0, 1, 0.5f});
        q.DrawRect({20, 0, 10, 10}, {1, 1, 1, 1}, glyphs);
        UIBatch b;
        b.Build(q, reduce);
        return b;
    };
    UIBatch apart = build({100, 100, 10, 10}, true);
    ASSERT_EQ(apart.runs().size(), 2u);
    EXPECT_EQ(apart.runs()[0].count, 2u) << "both glyphs in one draw";
    UIBatch over = build({5, 0, 20, 10}, true);
    ASSERT_EQ(over.runs().size(), 3u) << "the panel between them stays between them";
    EXPECT_EQ(over.runs()[1].shader, UIBatch::Shader::Plain);
    UIBatch asQueued = build({100, 100, 10, 10}, false);
    EXPECT_EQ(asQueued.runs().size(), 3u);
    // An opaque panel may skip blending; a small one is blended with its neighbours instead of
    // costing a draw of its own, a large one is drawn unblended.
    for (float side : {20.0f, 200.0f}) {
        Draw2D q;
        q.DrawRect({0, 0, 10, 10}, {1, 1, 1, 0.5f});
        q.DrawRect({300, 0, side, side}, {1, 1, 1, 1});
        UIBatch b;
        b.Build(q);
        EXPECT_EQ(b.runs().size(), side < 64 ? 1u : 2u) << side;
    }
}

TEST(UiBatch, ACameraPictureIsOpaqueSoItHidesWhatItCoversAndSkipsBlending) {
    auto picture = RenderTexture::Create(200, 200);
    Draw2D q;
    q.DrawRect({0, 0, 220, 220}, {1, 1, 1, 1}, Checker());  // the frame
    q.DrawRect({10, 10, 200, 200}, {1, 1, 1, 1}, Checker());  // its middle, under the picture
    q.DrawRect({10, 10, 200, 200}, {1, 1, 1, 1}, picture);
    UIBatch b;
    b.Build(q);
    ASSERT_EQ(Quads(b), 2u);
    ASSERT_EQ(b.runs().size(), 2u);
    EXPECT_EQ(b.runs()[1].texture, picture);
    EXPECT_FALSE(b.runs()[1].blend);
    EXPECT_TRUE(b.runs()[1].nearest) << "the picture is made at the size it is shown";
}

TEST(UiBatch, OpenRowsLeaveOutOnlyRowsThatOpaqueStripsAcrossTheScreenOverwrite) {
    struct Case {
        const char* what;
        std::vector<std::pair<Rect, Color>> strips;
        Rect open;  // of a 100 x 200 screen
    };
    const Color solid{0.1f, 0.1f, 0.2f, 1}, translucent{0.1f, 0.1f, 0.2f, 0.92f};
    const Case cases[] = {
        {"nothing", {}, {0, 0, 100, 200}},
        {"banner at the bottom", {{{0, 0, 100, 30}, solid}}, {0, 30, 100, 170}},
        {"banner at the top", {{{0, 170, 100, 30}, solid}}, {0, 0, 100, 170}},
        {"both, one stacked on the other", {{{0, 0, 100, 30}, solid}, {{0, 30, 100, 20}, solid}, {{0, 180, 100, 20}, solid}},
         {0, 50, 100, 130}},
        {"translucent", {{{0, 0, 100, 30}, translucent}}, {0, 0, 100, 200}},
        {"short of the width", {{{0, 0, 99, 30}, solid}}, {0, 0, 100, 200}},
        {"off the edge", {{{0, 5, 100, 30}, solid}}, {0, 0, 100, 200}},
        {"part of a row", {{{0, 0, 100, 30.5f}, solid}}, {0, 30, 100, 170}},
        {"the whole screen", {{{0, 0, 100, 120}, solid}, {{0, 100, 100, 100}, solid}}, {0, 0, 100, 0}},
    };
    for (const Case& c : cases) {
        Draw2D q;
        q.DrawRect({40, 90, 20, 20}, {1, 0, 0, 1});
        for (const auto& [r, color] : c.strips) q.DrawRect(r, color);
        UIBatch b;
        b.Build(q);
        const Rect open = b.OpenRows(100, 200);
        EXPECT_EQ(open, c.open) << c.what << ": " << open.x << " " << open.y << " " << open.width << " " << open.height;
    }
}
