#pragma once
// Helpers for the save tests: a fresh data directory per test, captured log lines, fixtures, and the
// independent save tool (compiled with mono at test time when mcs and mono are on PATH).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "save/SaveLoad.h"

namespace savetest {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Fixture(const std::string& name) {
    return std::string(RAGFALL_SOURCE_DIR) + "/tests/save/fixtures/" + name;
}

// A fresh persistent and application data directory, with the stores pointed at it.
class DataDir {
public:
    DataDir() {
        char pattern[] = "/tmp/ragfall-save-test-XXXXXX";
        path = mkdtemp(pattern);
        persistent = path + "/persistent";
        app = path + "/app";
        std::filesystem::create_directories(persistent);
        std::filesystem::create_directories(app);
        engine::Paths::SetPersistentDataPath(persistent);
        engine::Paths::SetDataPath(app);
        engine::PreferenceStore::Reload();
        game::SaveLoad::Reset();
    }
    ~DataDir() {
        engine::PreferenceStore::Reload();
        game::SaveLoad::Reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Files in the persistent directory whose name starts with `prefix`.
    std::vector<std::string> Files(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(persistent))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
        return out;
    }

    std::string path, persistent, app;
};

class LogCapture {
public:
    LogCapture() {
        old_ = engine::Log::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(old_)); }
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }

    std::vector<std::string> lines;

private:
    engine::Log::Sink old_;
};

struct Run {
    int status = -1;
    std::string out;
};

inline Run Shell(const std::string& command) {
    Run r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The C# save tool, compiled once per test process into its own temporary directory.
class MonoTool {
public:
    static bool Available() { return Shell("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1").status == 0; }

    static const MonoTool& Get() {
        static MonoTool tool;
        return tool;
    }

    bool ok() const { return ok_; }
    const std::string& dir() const { return dir_; }
    Run Invoke(const std::string& args) const { return Shell("mono " + exe_ + " " + args + " 2>&1"); }

private:
    MonoTool() {
        char pattern[] = "/tmp/ragfall-savetool-XXXXXX";
        dir_ = mkdtemp(pattern);
        exe_ = dir_ + "/SaveTool.exe";
        Run r = Shell("mcs -nologo -out:" + exe_ + " " + std::string(RAGFALL_SOURCE_DIR) + "/tests/save/mono/SaveTool.cs 2>&1");
        ok_ = r.status == 0;
        if (!ok_) std::fprintf(stderr, "compiling SaveTool.cs failed:\n%s\n", r.out.c_str());
    }
    ~MonoTool() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_, exe_;
    bool ok_ = false;
};

}  // namespace savetest

#define REQUIRE_MONO()                                                                  \
    do {                                                                                \
        if (!savetest::MonoTool::Available()) GTEST_SKIP() << "mcs and mono not on PATH"; \
        ASSERT_TRUE(savetest::MonoTool::Get().ok());                                    \
    } while (0)
