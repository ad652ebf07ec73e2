#pragma once
// Where the game keeps its files: the persistent data directory (save file, preferences, analytics)
// the application data directory (read-only game data such as a legacy data.json) and the assets.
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
    // The game's read-only assets (levels/, fonts/): the one set (--assets), else beside the executable
    // (<exe dir>/assets, or <exe dir>/../share/ragfall/assets once installed), else the source tree of a
    // build tree, else ./assets. A directory counts when it holds levels/level1.json.
    static const std::string& assetsPath();
    static void SetAssetsPath(std::string dir);
    static bool HoldsAssets(const std::string& dir);
    // Creates a directory and its parents; false (and a log line) when that fails.
    static bool EnsureDirectory(const std::string& dir);
};

}  // namespace engine
