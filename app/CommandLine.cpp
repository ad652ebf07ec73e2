/*
 * Turns command-line text into checked numbers and words the refusals. The parsers walk a pointer
 * through the text, succeed only if it ends on the terminating zero, and write their results only
 * on success, so a caller's defaults survive a bad value. A null text is refused like a malformed
 * one.
 */
#include "CommandLine.h"

#include <cctype>
#include <cstdio>

namespace cli {

namespace {

// Reads digits at `p` into `out`; false when there are none or the number exceeds `max`.
bool Digits(const char*& p, long max, long& out) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    out = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // The pointer moves past each digit taken, so the caller sees what follows the number.
        // Checking the limit per digit stops early: with max 40, "412" fails at 41.
        out = out * 10 + (*p++ - '0');
        if (out > max) return false;
    }
    return true;
}

}  // namespace

bool ParseWhole(const char* text, long min, long max, int& out) {
    if (!text) return false;
    long n = 0;
    const char* p = text;
    if (!Digits(p, max, n) || *p || n < min) return false;
    out = static_cast<int>(n);
    return true;
}

bool ParseRange(const char* text, long min, long max, int& first, int& last) {
    if (!text) return false;
    long a = 0, b = 0;
    const char* p = text;
    if (!Digits(p, max, a)) return false;
    // A lone "3" becomes the range 3 to 3.
    b = a;
    if (*p == '-') {
        ++p;
        if (!Digits(p, max, b)) return false;
    }
    // The last needs no check against min, since it is not below a first that passed.
    if (*p || a < min || b < a) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

bool ParseDecimal(const char* text, double min, double max, double& out) {
    if (!text) return false;
    const char* p = text;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    double n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        n = n * 10 + (*p++ - '0');
        if (n > max) return false;
    }
    if (*p == '.') {
        ++p;
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        // For "2.5", n is 2 here and gains 5 * 0.1.
        for (double scale = 0.1; std::isdigit(static_cast<unsigned char>(*p)); scale /= 10) n += (*p++ - '0') * scale;
    }
    // The fraction can still lift n over max after the loop's check, as 86400.5 does with max
    // 86400.
    if (*p || n < min || n > max) return false;
    out = n;
    return true;
}

std::string Escaped(const std::string& text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7f) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int Refuse(const std::string& flag, const char* value, const std::string& what) {
    if (value)
        std::fprintf(stderr, "ragfall: %s expects %s, got '%s'\n", flag.c_str(), what.c_str(), value);
    else
        std::fprintf(stderr, "ragfall: %s needs %s\n", flag.c_str(), what.c_str());
    return 2;
}

}  // namespace cli
