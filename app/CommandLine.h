#pragma once
// Strict parsing of command-line values: a whole number is digits only (no sign, fraction, exponent
// or trailing text) within its range, and a refusal names the flag, the value and what was expected.
#include <string>

namespace cli {

// "12" within [min, max]; false for anything else.
bool ParseWhole(const char* text, long min, long max, int& out);
// "3" or "1-4" within [min, max], the first not above the last.
bool ParseRange(const char* text, long min, long max, int& first, int& last);
// Prints "ragfall: FLAG expects WHAT, got 'VALUE'" (or "needs WHAT" without a value); returns 2.
int Refuse(const std::string& flag, const char* value, const std::string& what);

}  // namespace cli
