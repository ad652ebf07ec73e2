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
    b = a;
    if (*p == '-') {
        ++p;
        if (!Digits(p, max, b)) return false;
    }
    if (*p || a < min || b < a) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

int Refuse(const std::string& flag, const char* value, const std::string& what) {
    if (value)
        std::fprintf(stderr, "ragfall: %s expects %s, got '%s'\n", flag.c_str(), what.c_str(), value);
    else
        std::fprintf(stderr, "ragfall: %s needs %s\n", flag.c_str(), what.c_str());
    return 2;
}

}  // namespace cli
