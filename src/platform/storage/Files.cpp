/*
 * Reads files whole and replaces them in one step through POSIX calls. WriteAtomic fills a ".tmp"
 * file in the same directory, flushes it and renames it over the old one, so a reader finds either
 * the old content or the new. TemporaryPathInto is the one place that forms the temporary name,
 * which lets RemoveStaleTemporary find what an interrupted write left. Failures come back as false
 * or nullopt, never as exceptions of their own, and errno is read before later calls can change
 * it.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// One value for the whole process, read by WriteAll on each write; nullopt means no simulated
// limit.
std::optional<std::size_t>& FullDiskAfter() {
    static std::optional<std::size_t> bytes;
    return bytes;
}

void TemporaryPathInto(const std::string& path, std::string& out) { out.assign(path).append(".tmp"); }

// Writes everything or fails with errno set; honours the simulated full disk.
bool WriteAll(int fd, std::string_view bytes) {
    // With 10 bytes to write and a simulated limit of 4, four bytes really reach the file and then
    // the call fails with ENOSPC. A limit equal to the size or above it changes nothing.
    std::size_t limit = bytes.size();
    bool simulated = false;
    if (auto& after = FullDiskAfter(); after && *after < limit) {
        limit = *after;
        simulated = true;
    }
    std::size_t done = 0;
    while (done < limit) {
        // write may take fewer bytes than asked, so the loop goes on from `done`; a signal that
        // interrupts the call only causes a retry.
        ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (simulated) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

}  // namespace

// Cuts at the last slash: "a/b.json" gives "a", "b.json" gives "." and "/b.json" gives "/".
void Files::DirectoryOf(const std::string& path, std::string& out) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) out.assign(".");
    else if (slash == 0) out.assign("/");
    else out.assign(path, 0, slash);
}

bool Files::Exists(const std::string& path) {
    // False for any failure of stat, so a path behind a directory that may not be searched counts
    // as absent too.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> Files::ReadAllBytes(const std::string& path, std::string* error) {
    // Plain reads, so that every failure (a directory, an I/O error) reports its OS error.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    std::string out;
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes mean the end of the file; an empty file therefore gives an empty string, not
        // nullopt.
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<std::uintmax_t> Files::Size(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uintmax_t>(st.st_size);
}

bool Files::RemoveStaleTemporary(const std::string& path) {
    const std::string temp = TemporaryPathFor(path);
    // False covers both no leftover and one that could not be removed; only the second is logged.
    if (!Exists(temp)) return false;
    if (::unlink(temp.c_str()) != 0) {
        Log::Warn("Cannot remove the leftover temporary file ", temp, ": ", std::strerror(errno));
        return false;
    }
    Log::Debug("Removed the leftover temporary file ", temp, " of an interrupted write");
    return true;
}

std::optional<std::string> Files::ReadAllText(const std::string& path, std::string* error) {
    return ReadAllBytes(path, error);
}

std::string Files::TemporaryPathFor(const std::string& path) {
    std::string temp;
    TemporaryPathInto(path, temp);
    return temp;
}

bool Files::WriteAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    // Kept from write to write, so saving in play makes no path strings.
    thread_local std::string temp, directory;
    TemporaryPathInto(path, temp);
    // Keeps errno first, because close and unlink may overwrite it. `fd` is -1 when there is no
    // open descriptor left to close.
    auto fail = [&](const char* step, int fd) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        Log::Error("Cannot write ", path, ": ", step, " failed: ", std::strerror(err));
        if (error) *error = std::strerror(err);
        return false;
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating the temporary file", -1);
    if (!WriteAll(fd, bytes)) return fail("writing", fd);
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // on incomplete content.
    if (::fsync(fd) != 0) return fail("flushing", fd);
    // Some file systems report a write error only at close. The descriptor is not closed again
    // after a failure, hence the -1.
    if (::close(fd) != 0) return fail("closing", -1);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replacing the old file", -1);

    // Make the rename itself durable. The new file is already in place, so a failure here is only logged.
    DirectoryOf(path, directory);
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0) Log::Warn("Cannot flush the directory of ", path, ": ", std::strerror(errno));
        ::close(dir);
    }
    return true;
}

std::optional<std::string> Files::MoveAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string target = path + ".unreadable-" + stamp;
    // A second file moved aside within the same second gets "-2", the next "-3", since rename
    // would silently replace an existing target.
    for (int n = 2; Exists(target); ++n) target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log::Warn("Cannot move ", path, " aside to ", target, ": ", std::strerror(errno));
        return std::nullopt;
    }
    return target;
}

void Files::SimulateFullDiskAfter(std::optional<std::size_t> bytes) { FullDiskAfter() = bytes; }

}  // namespace engine
