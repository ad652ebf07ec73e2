#pragma once
// Strict parsing of command-line values: a whole number is digits only (no sign, fraction, exponent
// or trailing text) within its range, and a refusal names the flag, the value and what was expected.
#include <string>

namespace cli {

// "12" within [min, max]; false for anything else.
bool ParseWhole(const char* text, long min, long max, int& out);
// "3" or "1-4" within [min, max], the first not above the last.
bool ParseRange(const char* text, long min, long max, int& first, int& last);
// "12" or "2.5" (digits, an optional fraction) within [min, max]: no sign, exponent, nan or inf.
bool ParseDecimal(const char* text, double min, double max, double& out);
// Text for a message: control bytes and bytes past ASCII as \xNN, so a file's bytes cannot move the
// terminal's cursor or hide what follows.
std::string Escaped(const std::string& text);
// Prints "ragfall: FLAG expects WHAT, got 'VALUE'" (or "needs WHAT" without a value); returns 2.
int Refuse(const std::string& flag, const char* value, const std::string& what);

}  // namespace cli
