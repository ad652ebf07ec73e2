/*
 * Appends lines of text to a log file and reports how many reached it whole, and formats UTC
 * timestamps. Write joins the batch into one block, writes it, then compares the byte count with
 * the recorded line ends. The member buffers are reused between calls on the same object, while
 * the static Append works on a temporary one.
 */
#include "platform/services/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace engine {

namespace {

// Reads errno, so call it straight after the failed call, before anything else can overwrite it.
std::string Describe(const std::string& path, const char* what) {
    return "cannot " + std::string(what) + " " + path + ": " + std::strerror(errno);
}

// True when the file exists, is not empty and its last byte is not a line break.
bool EndsMidLine(int fd) {
    off_t size = ::lseek(fd, 0, SEEK_END);
    if (size <= 0) return false;
    char last = '\n';
    if (::pread(fd, &last, 1, size - 1) != 1) return false;
    return last != '\n';
}

}  // namespace

std::size_t JsonLinesFile::Append(const std::string& path, const std::vector<std::string>& lines, std::string* error) {
    JsonLinesFile file;
    return file.Write(path, lines.data(), lines.size(), error);
}

std::size_t JsonLinesFile::Write(const std::string& path, const std::string* lines, std::size_t count,
                                 std::string* error) {
    if (count == 0) return 0;
    Files::DirectoryOf(path, dir_);
    if (!Paths::EnsureDirectory(dir_)) {
        if (error) *error = "cannot create the directory of " + path;
        return 0;
    }
    // Opened for reading as well because EndsMidLine reads the last byte; O_APPEND puts each write
    // at the end wherever the file position stands.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = Describe(path, "open");
        return 0;
    }
    block_.clear();
    // A write cut short earlier may have left half a line; the break keeps the first new line from
    // being glued to it.
    if (EndsMidLine(fd)) block_ += '\n';
    ends_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        block_ += lines[i];
        block_ += '\n';
        // Each end includes the line break and any leading one: "ab" and "c" give 3 and 5, or 4
        // and 6 after a leading break.
        ends_.push_back(block_.size());
    }
    std::size_t written = 0;
    while (written < block_.size()) {
        ssize_t n = ::write(fd, block_.data() + written, block_.size() - written);
        // Interrupted by a signal before any byte was written, so the same write is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error) *error = Describe(path, "write");
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // No fsync: these logs are not worth a stall of the main loop on a phone's flash.
    ::close(fd);
    // Counts only lines written up to and including their break: with ends 3 and 5 and 4 bytes
    // written, the result is 1. A caller can resend from that index.
    std::size_t whole = 0;
    while (whole < ends_.size() && ends_[whole] <= written) ++whole;
    return whole;
}

std::string JsonLinesFile::UtcTimestamp() {
    char text[kTimestampRoom];
    return std::string(text, UtcTimestamp(text));
}

std::size_t JsonLinesFile::UtcTimestamp(char (&out)[kTimestampRoom]) {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    int n = std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                          utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    // snprintf returns the length it wanted, which can exceed the buffer, so the result is capped
    // at the characters actually stored.
    return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof out - 1);
}

}  // namespace engine
