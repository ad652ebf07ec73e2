#pragma once
// JSON text written by hand, byte for byte as nlohmann::json's dump writes it, for the files written
// in play (preferences, the analytics log): the library builds its text in fresh strings.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine::JsonText {

// Bytes 0x20-0x7e: text the library writes as it stands, bar the escaped quote and backslash.
inline bool PrintableAscii(std::string_view text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// Bytes below 0x80: text AppendString writes as the library does (it checks other bytes as UTF-8).
inline bool Ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A quoted string with the library's escapes: the short ones, other control characters as \u00xx.
// Bytes from 0x80 up are copied; the library checks them as UTF-8, so callers keep to ASCII.
inline void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

inline void AppendInt(std::string& out, int value) {
    char digits[16];
    auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

}  // namespace engine::JsonText
