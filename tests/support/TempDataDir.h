#pragma once
// A fresh data directory per test: the persistent and application data paths point into it and the
// preference store reads it afresh; everything is removed at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"

namespace support {

class TempDataDir {
public:
    enum class Layout {
        Shared,  // persistent and application data in the one directory
        Split,   // "persistent" and "app" subdirectories, for tests that tell them apart
    };

    explicit TempDataDir(Layout layout = Layout::Shared) {
        char pattern[] = "/tmp/ragfall-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "";
        persistent = app = path;
        if (layout == Layout::Split) {
            persistent = path + "/persistent";
            app = path + "/app";
            std::filesystem::create_directories(persistent);
            std::filesystem::create_directories(app);
        }
        engine::Paths::SetPersistentDataPath(persistent);
        engine::Paths::SetDataPath(app);
        engine::PreferenceStore::Reload();
    }
    ~TempDataDir() {
        engine::PreferenceStore::Reload();
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // Files in the persistent directory whose name starts with `prefix`.
    std::vector<std::string> Files(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(persistent))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
        return out;
    }

    std::string path, persistent, app;
};

}  // namespace support
