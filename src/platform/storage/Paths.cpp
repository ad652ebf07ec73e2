#include "platform/storage/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine {

static std::string DefaultPersistent() {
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
void Paths::SetPersistentDataPath(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    Persistent() = std::move(dir);
}

const std::string& Paths::dataPath() { return AppData().empty() ? Persistent() : AppData(); }
void Paths::SetDataPath(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    AppData() = std::move(dir);
}

bool Paths::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("Cannot create directory ", dir, ": ", ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
