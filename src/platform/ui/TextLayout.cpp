/*
 * Turns a UTF-8 string into placed glyphs in three steps: decoding to code points, taking out the
 * tags while giving each character its colour and weight, then breaking the rest into lines and
 * setting a pen position for each character. Line ranges index the tag-free list, so tags never
 * count towards a width. The working lists belong to the thread and are refilled by every Rebuild.
 * Broken bytes and unknown tags end up as visible characters instead of stopping the layout.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

struct Char {
    char32_t c;
    Color color;
    bool bold;
};

// Digits are checked up front because strtol would accept a sign or stop early without complaint.
// On failure `out` stays as it was.
bool ParseHex(const std::string& s, Color& out) {
    if (s.size() != 6 && s.size() != 8) return false;
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    // Two hex digits scaled to 0..1: "80" is 128, which gives about 0.502.
    auto byte = [&](std::size_t i) { return static_cast<float>(std::strtol(s.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
    return true;
}

bool ParseColor(std::string v, Color& out) {
    // Strips one pair of matching quotes; the length check keeps a lone quote from counting as its
    // own partner.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') return ParseHex(v.substr(1), out);
    static const struct {
        const char* name;
        Color c;
    } kNames[] = {{"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},        {"red", {1, 0, 0, 1}},
                  {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
                  {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
                  {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},      {"lime", {0, 1, 0, 1}}};
    // Names match exactly, lower case included. An unknown one returns false, which leaves the
    // whole tag standing as text.
    for (auto& n : kNames)
        if (v == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

// Characters with their colour and weight into `out`; tags are consumed.
void Parse(const std::u32string& text, const TextLayout::Settings& s, std::vector<Char>& out) {
    out.clear();
    out.reserve(text.size());
    thread_local std::vector<Color> colors;
    // The base colour sits at the bottom of the stack and is never popped, so `colors.back()` is
    // valid even after surplus closing tags.
    colors.assign(1, s.color);
    // A depth, not a flag: nested bold tags need as many closing tags before the weight returns to
    // normal.
    int bold = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (s.richText && text[i] == U'<') {
            std::size_t close = text.find(U'>', i);
            if (close != std::u32string::npos) {
                std::string tag;
                // Characters beyond ASCII become '?' because plain narrowing could turn them into
                // tag letters: U+0162 would be cut to 0x62, a 'b'.
                for (std::size_t k = i + 1; k < close; ++k) tag += static_cast<char>(text[k] < 128 ? text[k] : '?');
                bool known = true;
                Color c;
                if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) colors.push_back(c);
                else if (tag == "/color") { if (colors.size() > 1) colors.pop_back(); }
                else if (tag == "b") ++bold;
                else if (tag == "/b") bold = std::max(0, bold - 1);
                else if (tag == "i" || tag == "/i" || tag == "/size" || tag.rfind("size=", 0) == 0) {}
                else known = false;
                if (known) {
                    // Moves to the '>', which the loop's increment then steps past. For an unknown
                    // tag only the '<' is emitted below, and the rest is read as ordinary
                    // characters.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back({text[i], colors.back(), bold > 0});
    }
}

// Greedy wrapping into [start, end) ranges.
struct Line {
    // `end` is exclusive. The line break or space a line was broken at falls between two ranges
    // and gets no glyph.
    std::size_t start, end;
};

}  // namespace

std::u32string TextLayout::DecodeUtf8(const std::string& text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

void TextLayout::DecodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char b = p[i];
        // The lead byte tells how many continuation bytes follow, -1 meaning it cannot start a
        // character. For C3 A9, one byte follows: 3 shifted left by 6, plus 0x29, gives U+00E9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off at the end of the text is not
            // read past it.
            if (i + static_cast<std::size_t>(k) >= n || (p[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (p[i + static_cast<std::size_t>(k)] & 0x3F);
        }
        if (!ok || c > 0x10FFFF) {
            out.push_back(0xFFFD);  // a broken sequence shows as one replacement mark
            // Steps over a single byte, so a good character right after the damage is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

TextLayout TextLayout::Build(const std::string& text, const Settings& s) {
    TextLayout L;
    L.Rebuild(text, s);
    return L;
}

void TextLayout::Rebuild(const std::string& text, const Settings& s) {
    TextLayout& L = *this;
    L.glyphs.clear();
    L.lineWidths.clear();
    L.width = L.height = L.lineHeight = L.ascent = L.descent = 0;
    // Without a font the layout stays empty: no lines and all measures zero.
    if (!s.font) return;
    const Font& regular = *s.font;
    const Font& heavy = s.bold ? *s.bold : regular;
    L.ascent = regular.Ascent(s.size);
    L.descent = regular.Descent(s.size);
    L.lineHeight = regular.LineHeight(s.size) * s.lineSpacing;
    thread_local std::u32string decoded;
    thread_local std::vector<Char> cs;
    thread_local std::vector<Line> lines;
    DecodeUtf8(text, decoded);
    Parse(decoded, s, cs);

    auto fontOf = [&](const Char& c) -> const Font& { return c.bold ? heavy : regular; };
    auto advance = [&](std::size_t i, std::size_t lineStart) {
        float a = fontOf(cs[i]).Advance(cs[i].c, s.size);
        // Kerning against the previous character is counted in this one's advance. It is left out
        // at a line's start and where the weight changes, since the two glyphs then come from
        // different fonts.
        if (i > lineStart && cs[i - 1].bold == cs[i].bold) a += fontOf(cs[i]).Kerning(cs[i - 1].c, cs[i].c, s.size);
        return a;
    };
    lines.clear();
    const float limit = s.maxWidth + 1e-3f;  // a text exactly as wide as its measure fits
    std::size_t start = 0;
    std::size_t lastSpace = std::string::npos;
    float x = 0;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        char32_t c = cs[i].c;
        if (c == U'\n') {
            // Pushed even when empty, so blank lines keep their height.
            lines.push_back({start, i});
            start = i + 1;
            x = 0;
            lastSpace = std::string::npos;
            continue;
        }
        float a = advance(i, start);
        // Spaces never start a new line but hang past the limit. Requiring `i > start` leaves at
        // least one character on each line, even at width 0.
        if (c != U' ' && x + a > limit && i > start) {
            // With advances of 10 and a limit of 40, "aa bb" overflows at the last b: the line
            // ends before the space and the next begins at the first b.
            if (lastSpace != std::string::npos && lastSpace >= start) {
                lines.push_back({start, lastSpace});
                start = lastSpace + 1;
            } else {
                lines.push_back({start, i});
                start = i;
            }
            lastSpace = std::string::npos;
            x = 0;
            // Measured again from the new start, because the first character there no longer has
            // kerning; `a` changes too when `i` itself is that start.
            for (std::size_t k = start; k < i; ++k) x += advance(k, start);
            a = advance(i, start);
        }
        if (c == U' ') lastSpace = i;
        x += a;
    }
    // Runs for empty text as well, so there is at least one line and `lines.size() - 1` below
    // cannot wrap around.
    lines.push_back({start, cs.size()});

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // With ascent 30 and lineHeight 40, the first baseline is at -30 and the second at -70.
        float baseline = -(L.ascent + static_cast<float>(li) * L.lineHeight);
        float pen = 0, visible = 0;
        for (std::size_t i = line.start; i < line.end; ++i) {
            float a = advance(i, line.start);
            // Splits the kerning off again so that it shifts the pen before the glyph is placed,
            // using the same `advance` that wrapping measured with.
            float kern = a - fontOf(cs[i]).Advance(cs[i].c, s.size);
            pen += kern;
            L.glyphs.push_back({cs[i].c, Vector2(pen, baseline), cs[i].color, cs[i].bold, static_cast<int>(li)});
            pen += a - kern;
            // Stops at the last character that is not a space, so trailing spaces do not push
            // centred or right-aligned lines aside.
            if (cs[i].c != U' ') visible = pen;
        }
        L.lineWidths.push_back(visible);
        L.width = std::max(L.width, visible);
    }
    L.height = L.ascent - L.descent + static_cast<float>(lines.size() - 1) * L.lineHeight;
}

}  // namespace engine
