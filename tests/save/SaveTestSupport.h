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

#include "support/Files.h"
#include "support/GameDataDir.h"
#include "support/LogCapture.h"

namespace savetest {

using support::ReadFile;
using support::WriteFile;

inline std::string Fixture(const std::string& name) {
    return std::string(RAGFALL_SOURCE_DIR) + "/tests/save/fixtures/" + name;
}

// A fresh persistent and application data directory, with the stores pointed at it.
struct DataDir : support::GameDataDir {
    DataDir() : GameDataDir(Layout::Split) {}
};

using support::LogCapture;

using Run = support::ShellRun;
using support::Shell;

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
