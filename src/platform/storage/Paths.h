#pragma once
// Where the game keeps its files: the persistent data directory (save file, preferences, analytics)
// and the application data directory (read-only game data such as a legacy data.json).
#include <string>

namespace engine {

class Paths {
public:
    // Defaults: $XDG_DATA_HOME/ragfall, else ~/.local/share/ragfall.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string dir);
    // Default: the persistent data directory, until the app sets one (--app-dir).
    static const std::string& dataPath();
    static void SetDataPath(std::string dir);
    // Creates a directory and its parents; false (and a log line) when that fails.
    static bool EnsureDirectory(const std::string& dir);
};

}  // namespace engine
