/*
 * Resolves the directories the game uses, each held in a function-local static that its setter
 * replaces. Getters return references to those statics, so a later setter call changes what an
 * earlier reference shows. The application data path falls back to the persistent one while empty,
 * and the assets path is searched for on demand and then remembered.
 */
#include "platform/storage/Paths.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine {

static std::string DefaultPersistent() {
    // A variable set to an empty text counts as unset, otherwise the path would start at the
    // filesystem root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ragfall";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ragfall";
    return "ragfall-data";
}

static std::string& Persistent() {
    static std::string dir = DefaultPersistent();
    return dir;
}

static std::string& AppData() {
    static std::string dir;
    return dir;
}

const std::string& Paths::persistentDataPath() { return Persistent(); }
// Trailing slashes are dropped, so "/data//" becomes "/data", but a lone "/" stays.
void Paths::SetPersistentDataPath(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    Persistent() = std::move(dir);
}

const std::string& Paths::dataPath() { return AppData().empty() ? Persistent() : AppData(); }
void Paths::SetDataPath(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    AppData() = std::move(dir);
}

bool Paths::HoldsAssets(const std::string& dir) {
    std::error_code ec;
    // With the error code overload a missing or inaccessible path gives false instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(dir) / "levels" / "level1.json", ec);
}

static std::string FindAssets() {
    namespace fs = std::filesystem;
    fs::path exeDir;
    if (char* base = SDL_GetBasePath()) {
        exeDir = base;
        // SDL allocates the text, so it is freed once exeDir holds a copy.
        SDL_free(base);
    }
    if (!exeDir.empty()) {
        for (const fs::path& dir : {exeDir / "assets", exeDir / ".." / "share" / "ragfall" / "assets"})
            if (Paths::HoldsAssets(dir.string())) return dir.lexically_normal().string();
        // A build tree names its source tree in its CMake cache.
        std::ifstream cache(exeDir / "CMakeCache.txt");
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        // Without a cache file the first read fails and the search falls through to the relative
        // path.
        for (std::string line; std::getline(cache, line);)
            if (line.rfind(key, 0) == 0) {
                const fs::path dir = fs::path(line.substr(key.size())) / "assets";
                if (Paths::HoldsAssets(dir.string())) return dir.string();
            }
    }
    return "assets";
}

static std::string& Assets() {
    static std::string dir;
    return dir;
}

const std::string& Paths::assetsPath() {
    // An empty path means not resolved yet, so setting an empty one makes the next call search
    // again.
    if (Assets().empty()) Assets() = FindAssets();
    return Assets();
}

void Paths::SetAssetsPath(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    Assets() = std::move(dir);
}

bool Paths::EnsureDirectory(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;  // the usual case, with no path objects made
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("Cannot create directory ", dir, ": ", ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
