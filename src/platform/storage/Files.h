#pragma once
// File access for saves and preferences: whole-file reads, atomic replacement (a crash or a full disk
// never leaves a torn file) and moving an unreadable file aside so nothing overwrites it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    static bool Exists(const std::string& path);
    // The whole file; nullopt when it cannot be read (`error`, if given, says why).
    static std::optional<std::string> ReadAllBytes(const std::string& path, std::string* error = nullptr);
    static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
    // The size of a regular file; nullopt when there is none.
    static std::optional<std::uintmax_t> Size(const std::string& path);

    // Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over `path`.
    // On failure the old file is untouched, the temporary is removed, a line naming the path and the
    // OS error is logged, `error` (if given) gets the OS error's text, and the result is false.
    static bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    // The directory holding `path`, into `out` (kept text): "." for a bare name, "/" at the root.
    static void DirectoryOf(const std::string& path, std::string& out);
    // The temporary file WriteAtomic uses for `path`.
    static std::string TemporaryPathFor(const std::string& path);
    // Removes the temporary file a write of `path` left when the program was killed during it (logged);
    // true when there was one. Call before the first read of `path`: writes are never concurrent.
    static bool RemoveStaleTemporary(const std::string& path);

    // Renames an unreadable file to "<path>.unreadable-YYYYMMDD-HHMMSS" (a suffix keeps names unique)
    // and returns the new path; nullopt (and a log line) when the rename fails.
    static std::optional<std::string> MoveAside(const std::string& path);

    // Test seam: while set, WriteAtomic fails like a full disk once `bytes` bytes of the temporary
    // file are written. nullopt restores normal writes.
    static void SimulateFullDiskAfter(std::optional<std::size_t> bytes);
};

}  // namespace engine
