#pragma once
// Runs the game program (RAGFALL_BINARY) from the source tree, where it finds its assets, as a user
// would: its exit status, its stdout line by line (and parsed as JSON where a line is JSON) and its
// log (stderr).
#include <stdlib.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Files.h"

namespace support {

struct GameRun {
    int status = -1;
    std::string out;
    std::vector<std::string> text;       // the non-empty stdout lines
    std::vector<nlohmann::json> lines;   // the same, parsed (discarded where not JSON)
    std::string log;
};

// `environment` is put before the command ("SDL_VIDEODRIVER=offscreen"); with `dataDir` the run keeps
// its save, preferences and analytics there.
inline GameRun RunGame(const std::string& args, const std::string& dataDir = "", const std::string& environment = "") {
    char logFile[] = "/tmp/ragfall-log-XXXXXX";
    const int fd = mkstemp(logFile);
    if (fd >= 0) close(fd);
    const std::string command = "cd '" RAGFALL_SOURCE_DIR "' && " + environment + " '" RAGFALL_BINARY "' " + args +
                                (dataDir.empty() ? "" : " --data-dir '" + dataDir + "'") + " 2>'" + logFile + "'";
    const ShellRun shell = Shell(command);
    GameRun r;
    r.status = shell.status;
    r.out = shell.out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        r.text.push_back(line);
        r.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    r.log = ReadFile(logFile);
    unlink(logFile);
    return r;
}

}  // namespace support
