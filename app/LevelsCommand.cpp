/*
 * Picks the report or picture tool by the word after "levels" and hands it the arguments shifted
 * by one, so the tool finds its own name in argv[0]; anything else prints the usage and returns 2.
 */
#include "LevelsCommand.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "LevelsPicture.h"
#include "LevelsReport.h"

namespace {

// The path of this executable, so the report can start runs of it.
std::string Self() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    buffer[n] = 0;
    return buffer;
}

}  // namespace

int RunLevelsCommand(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "report") return RunLevelsReport(argc - 1, argv + 1, Self());
    if (what == "picture") return RunLevelsPicture(argc - 1, argv + 1);
    std::fprintf(stderr,
                 "usage: ragfall levels report [--seeds N] [--levels A-B] [--csv FILE] [--pictures DIR] [--jobs N] [--assets DIR]\n"
                 "       ragfall levels picture N --out FILE.png [--assets DIR]\n");
    return 2;
}
