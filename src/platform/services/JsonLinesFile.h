#pragma once
// Appends lines to a text file of one JSON object per line (the analytics and store-review logs).
// A line torn by an earlier failed write is closed first, so it never swallows the next line.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class JsonLinesFile {
public:
    // Appends every line (each gets its '\n'), creating the file and its directory when needed.
    // Returns how many of `lines` reached the file whole; on a failure `error` says which file and why.
    static std::size_t Append(const std::string& path, const std::vector<std::string>& lines, std::string* error);
    // "2026-12-23T00:37:32.123Z": now, in UTC, to the millisecond.
    static std::string UtcTimestamp();
};

}  // namespace engine
