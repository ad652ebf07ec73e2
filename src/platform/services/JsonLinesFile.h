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
    // The same for the first `count` of `lines`, building the block in this writer's kept text: once it
    // has written a block as long, a write allocates nothing (a failure's message still does).
    std::size_t Write(const std::string& path, const std::string* lines, std::size_t count, std::string* error);
    // Room for a block of `lines` lines of `bytes` in all (and a directory's path).
    void Reserve(std::size_t lines, std::size_t bytes) {
        dir_.reserve(256);
        ends_.reserve(lines);
        block_.reserve(bytes + 1);  // and the break closing a torn line
    }

    // "2026-12-23T00:37:32.123Z": now, in UTC, to the millisecond.
    static std::string UtcTimestamp();
    static constexpr std::size_t kTimestampRoom = 96;  // room for any int the compiler can imagine in the fields
    // The same text into `out`, nul-terminated; returns its length.
    static std::size_t UtcTimestamp(char (&out)[kTimestampRoom]);

private:
    std::string dir_, block_;
    std::vector<std::size_t> ends_;  // where each line ends in the block
};

}  // namespace engine
