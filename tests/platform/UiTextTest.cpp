// Text: measuring, wrapping, alignment, rich-text tags, UTF-8, and glyphs at the pixel size shown.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// Text is checked through its layout and its queued quads, without a window or a GL context. The
// label's rect and the 1080x1920 screen are chosen so that a canvas unit is one screen pixel,
// which lets tests compare quad corners with rect numbers directly.
class UiTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp early and gtest then skips the test body, so the null
        // text and rect pointers are not used.
        ASSERT_NE(Font::Default(), nullptr) << "fonts-dejavu-core is needed";
        Screen::SetSize(1080, 1920);
        auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
        GameObject& o = GameObject::Create("Label", &canvas.transform());
        rect = &RectTransform::Of(o);
        // The rect covers x 100 to 700 and y 100 to 500, with y pointing up; the alignment test
        // counts from these edges.
        rect->Place({0, 0}, {100, 100}, {600, 400});
        text = &o.AddComponent<Text>();
        text->fontSize = 40;
    }
    // The screen size is static state, and some tests change it, so the default goes back for
    // whatever runs next in the process.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // Queues the UI once and returns a copy of the items, because the queue itself is gone when
    // the function ends. The tests rely on one item per visible glyph, in text order.
    std::vector<Draw2D::Item> Paint() {
        Draw2D d;
        UISystem::Find()->Paint(d);
        return d.items();
    }

    // Declared first so that the engine exists before SetUp creates objects; the two pointers
    // below do not own what they point to.
    Engine e;
    RectTransform* rect = nullptr;
    Text* text = nullptr;
};

TEST_F(UiTextTest, MeasuresScaleWithTheFontSize) {
    text->text = "LEVEL 12";
    float w40 = text->preferredWidth(), h40 = text->preferredHeight();
    EXPECT_GT(w40, 100);
    EXPECT_LT(w40, 400);
    text->fontSize = 80;
    EXPECT_NEAR(text->preferredWidth(), 2 * w40, 1e-2f);
    EXPECT_NEAR(text->preferredHeight(), 2 * h40, 1e-2f);
    text->text = "LEVEL 12\nBONUS";
    EXPECT_NEAR(text->Layout().lineCount(), 2, 0);
}

TEST_F(UiTextTest, WrapsAtWordsAndBreaksWordsLongerThanTheLine) {
    text->text = "Break every bone you can";
    rect->sizeDelta = {text->preferredWidth() + 1, 400};
    EXPECT_EQ(text->Layout().lineCount(), 1);  // exactly its measure fits on one line
    rect->sizeDelta = {250, 400};
    TextLayout L = text->Layout();
    EXPECT_GE(L.lineCount(), 3);
    for (float w : L.lineWidths) EXPECT_LE(w, 250 + 1e-3f);
    // A pen at x 0 on a later line marks the glyph that opens it, so the space where the line
    // broke must not be carried over.
    for (const auto& g : L.glyphs) EXPECT_FALSE(g.c == U' ' && g.pen.x == 0 && g.line > 0) << "a line starts with a space";

    text->text = "Supercalifragilistic";
    rect->sizeDelta = {120, 400};
    L = text->Layout();
    EXPECT_GE(L.lineCount(), 3);
    std::size_t letters = 0;
    for (const auto& g : L.glyphs) letters += g.c != U' ';
    EXPECT_EQ(letters, 20u);  // no letter lost at a break
    text->wrap = false;
    EXPECT_EQ(text->Layout().lineCount(), 1);
}

TEST_F(UiTextTest, AlignmentPlacesTheBlockInItsRect) {
    text->text = "x2";
    struct Case {
        Text::Anchor anchor;
        float wantX;  // where the block's left edge goes, 0..1 of the free width
        float wantY;  // where the block's top goes, 0..1 of the free height from the top
    } cases[] = {{Text::Anchor::UpperLeft, 0, 0},      {Text::Anchor::MiddleCenter, 0.5f, 0.5f},
                 {Text::Anchor::LowerRight, 1, 1},     {Text::Anchor::UpperRight, 1, 0},
                 {Text::Anchor::LowerLeft, 0, 1}};
    text->fontSize = 60;
    // Alignment moves the block without resizing it, so one layout serves all the anchors.
    TextLayout L = text->Layout();
    for (const Case& k : cases) {
        text->alignment = k.anchor;
        auto items = Paint();
        ASSERT_EQ(items.size(), 2u);
        // Corner 0 is the lower left of a quad and corner 2 the upper right; the smaller left edge
        // of the two glyphs stands for the block's.
        float left = std::min(items[0].corners[0].x, items[1].corners[0].x);
        float freeX = 600 - L.width;
        // For LowerRight the left edge is 100 + (600 - width), so the block ends at 700, and its
        // top is 500 - (400 - height), so its bottom rests on 100. MiddleCenter takes half of each
        // free length.
        float blockLeft = 100 + k.wantX * freeX;
        EXPECT_NEAR(left, blockLeft, 6) << static_cast<int>(k.anchor);  // a glyph's ink starts near its pen
        float top = std::max(items[0].corners[2].y, items[1].corners[2].y);
        float blockTop = 500 - k.wantY * (400 - L.height);
        EXPECT_LE(top, blockTop + 1) << static_cast<int>(k.anchor);
        // Ink starts somewhat below the top of its line, but by less than one ascent.
        EXPECT_GE(top, blockTop - L.ascent) << static_cast<int>(k.anchor);
    }
}

TEST_F(UiTextTest, RichTextColoursAndBoldAreAppliedAndTagsAreNotDrawn) {
    text->color = Color{1, 1, 1, 1};
    text->text = "<color=#FF0000>A</color><b>B</b>C<oops>";
    auto items = Paint();
    // A, B, C and the six letters of the unknown tag "<oops>", which shows as text.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(items[1].color, (Color{1, 1, 1, 1}));
    TextLayout L = text->Layout();
    EXPECT_TRUE(L.glyphs[1].bold);
    EXPECT_FALSE(L.glyphs[2].bold);
    text->richText = false;
    // With tags off every character is a glyph: 15 for the opening colour tag, 1 for A, 8 to close
    // it, 3 + 1 + 4 around B, 1 for C and 6 for the last tag make 39.
    EXPECT_EQ(text->Layout().glyphs.size(), 39u);
}

TEST_F(UiTextTest, GlyphsAreRasterisedAtTheSizeOnScreen) {
    text->text = "8";
    auto sizeOnScreen = [&] {
        auto items = Paint();
        return items.empty() ? 0.0f : items[0].corners[2].y - items[0].corners[0].y;
    };
    float big = sizeOnScreen();
    Screen::SetSize(540, 960);  // canvas at half scale: the glyph is made at 20 px, not shrunk from 40
    float small = sizeOnScreen();
    // Both heights are rounded to whole pixels, so half of one can miss the other by a pixel or
    // so.
    EXPECT_NEAR(small, big / 2, 1.5f);
    // Whole screen pixels: the quad's corners sit on the pixel grid.
    auto items = Paint();
    ASSERT_FALSE(items.empty());
    EXPECT_NEAR(items[0].corners[0].x, std::round(items[0].corners[0].x), 1e-3f);
    EXPECT_NEAR(items[0].corners[0].y, std::round(items[0].corners[0].y), 1e-3f);
    auto texture = std::static_pointer_cast<Texture>(items[0].texture);
    // The glyph's height in texels equals its height in pixels, so it is shown one to one and not
    // resampled.
    EXPECT_NEAR(small, items[0].uvs[2].y * 0 + (items[0].uvs[2].y - items[0].uvs[0].y) * texture->height(), 1e-2f);
}

TEST_F(UiTextTest, AScaleTweenThroughManySizesKeepsTheGlyphCacheBounded) {
    text->text = "x2 COMBO!";
    text->fontSize = 150;
    auto font = Font::Default();
    for (int i = 0; i < 200; ++i) {
        float s = 0.2f + 0.02f * static_cast<float>(i);  // 30 to 630 pixels per em
        // The scale changes the size on screen while fontSize stays at 150, so the cache is asked
        // for many raster sizes.
        rect->transform().SetLocalScale(Vector3(s, s, 1));
        Paint();
    }
    EXPECT_LE(font->cachedSizes(), Font::kMaxSizes);
    // The limit may be overshot by up to 4 MiB.
    EXPECT_LE(font->atlasBytes(), Font::kMaxAtlasBytes + (4u << 20));
    // Sizes are exact while small and in coarse steps when large.
    EXPECT_EQ(Font::RasterSize(23.4f), 23);
    EXPECT_EQ(Font::RasterSize(61), 60);
    EXPECT_EQ(Font::RasterSize(203), 200);
}

TEST_F(UiTextTest, Utf8IsDecodedAndBrokenBytesShowAsOneMark) {
    EXPECT_EQ(TextLayout::DecodeUtf8("x2 \xC3\x97 3"), std::u32string(U"x2 \u00D7 3"));
    // The literal is split because the b would otherwise be read as a third hex digit of the
    // escape. 0xFF cannot begin a UTF-8 sequence, so it alone becomes a mark and decoding goes on
    // with the next byte.
    EXPECT_EQ(TextLayout::DecodeUtf8("a\xFF" "b"), std::u32string(U"a\uFFFDb"));
    // 0xE2 announces three bytes but only two are there, so each of them gives its own mark.
    EXPECT_EQ(TextLayout::DecodeUtf8("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD"));
}

TEST_F(UiTextTest, BestFitShrinksTextThatDoesNotFitAndTruncateDropsLines) {
    text->text = "999999999";
    // With wrapping off the line cannot be broken, so shrinking is the only way to fit the 120
    // units.
    text->wrap = false;
    rect->sizeDelta = {120, 60};
    text->bestFit = true;
    text->minSize = 8;
    EXPECT_LT(text->fontSizeUsed(), 40);
    EXPECT_LE(text->Layout().width, 120 + 1e-2f);
    text->bestFit = false;
    text->wrap = true;
    text->truncate = true;
    text->text = "one\ntwo\nthree\nfour";
    rect->sizeDelta = {600, 100};  // two lines of 40 fit
    auto items = Paint();
    EXPECT_EQ(items.size(), 6u);  // "one" and "two"
}

TEST_F(UiTextTest, AMissingFontFileIsReportedOnceAndDrawsNothing) {
    std::vector<std::string> lines;
    auto old = Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    // The sink holds a reference to the local list, so it is taken out before the assertion below,
    // which may return early.
    Log::SetSink(old);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace

// Painting keeps its layout between frames: every change to what shapes it shows in the next paint.
TEST_F(UiTextTest, APaintedLabelFollowsEveryChangeToItsTextSizeAndRect) {
    text->text = "Break every bone";
    // Boils a paint down to its quad count, its ink width and its lowest edge; a change to any one
    // of them shows as a difference.
    auto extent = [&] {
        auto items = Paint();
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f;
        for (const auto& it : items)
            for (const Vector2& c : it.corners) x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y);
        return std::array<float, 4>{static_cast<float>(items.size()), x1 - x0, y0, 0};
    };
    const auto first = extent();
    EXPECT_EQ(extent(), first);  // painted again unchanged
    // The changes add up, and each is compared with the paint just before it, not with the first.
    // A layout kept by mistake would give the same numbers again and fail.
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"text", [&] { text->text = "Break every bone you can"; }},
        {"font size", [&] { text->fontSize = 60; }},
        {"rect width (wraps)", [&] { rect->sizeDelta = {200, 400}; }},
        {"wrapping off", [&] { text->wrap = false; }},
        {"best fit in a low rect", [&] {
             text->bestFit = true;
             rect->sizeDelta = {600, 30};
         }},
        {"rich text off", [&] { text->text = "<b>x</b>"; text->richText = false; }},
    };
    auto before = first;
    for (const Case& c : cases) {
        c.change();
        const auto now = extent();
        EXPECT_NE(now, before) << c.what;
        before = now;
    }
}
