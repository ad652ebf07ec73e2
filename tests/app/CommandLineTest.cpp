// The program's command line as a user meets it: each run starts from a directory of its own (so the
// assets are found beside the executable, not in the working directory), and ends with an exit
// status that says what happened: 0 ok, 1 a level not won, 2 bad input, 3 progress not saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory: the working directory of the run, with room for its data and files.
struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/ragfall-cli-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made ? made : "";
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

struct GameRun {
    int status = -1;
    std::vector<std::string> log;  // stderr, line by line
    std::string out;
    bool Logged(const std::string& text) const {
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// `$DIR` in `line` stands for the scratch directory.
std::string Expand(std::string line, const std::string& dir) {
    for (std::size_t at; (at = line.find("$DIR")) != std::string::npos;) line.replace(at, 4, dir);
    return line;
}

GameRun RunIn(const Scratch& s, const std::string& environment, const std::string& args) {
    const std::string err = s.dir + "/stderr.txt";
    const std::string command = "cd '" + s.dir + "' && env " + environment + " '" + RAGFALL_BINARY + "' " +
                                Expand(args, s.dir) + " 2>'" + err + "'";
    support::ShellRun r = support::Shell(command);
    GameRun run;
    run.status = r.status;
    run.out = r.out;
    std::istringstream lines(support::ReadFile(err));
    for (std::string line; std::getline(lines, line);)
        if (line.find("XDG_RUNTIME_DIR") == std::string::npos) run.log.push_back(line);  // the GL driver's, not ours
    return run;
}

struct Case {
    const char* name;
    const char* environment;
    const char* args;
    int status;
    const char* firstLine;  // the first line on stderr; "$DIR" is the scratch directory
    const char* alsoLogged = "";
    const char* notLogged = "";
};

// Headless runs stay in the start scene's first frames unless they ask for more.
const Case kCases[] = {
    // The first line says where progress goes.
    {"quick_run", "", "--headless --seconds 0.5 --data-dir $DIR/data", 0, "Progress is saved in $DIR/data (--data-dir)", "",
     "Start scene: waiting for the advertising service"},
    {"no_home", "-u HOME -u XDG_DATA_HOME", "--headless --seconds 0.5", 0,
     "Progress is saved in $DIR/ragfall-data (HOME and XDG_DATA_HOME are unset: the working directory)"},
    {"verbose", "", "--headless --verbose --seconds 0.5 --data-dir $DIR/data", 0, "Progress is saved in $DIR/data (--data-dir)",
     "Start scene: waiting for the advertising service"},
    {"debug_by_environment", "RAGFALL_LOG=debug", "--headless --seconds 0.5 --data-dir $DIR/data", 0,
     "Progress is saved in $DIR/data (--data-dir)", "Start scene: waiting for the advertising service"},
    // No display: SDL's own fallback on a driver that shows nothing is no window.
    {"no_display", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--seconds 0.5 --data-dir $DIR/data", 1,
     "Progress is saved in $DIR/data (--data-dir)", "No display could be opened: running headless with the autoplay bot"},
    // Play starts at the first requested level.
    {"levels_start_at_the_first", "", "--headless --levels 41-42 --seconds 1 --data-dir $DIR/data", 0,
     "Progress is saved in $DIR/data (--data-dir)", "Loading level 41 (scene "},
    // Numbers are whole (or decimal seconds) and in range.
    {"seed_fraction", "", "--headless --seed 1.5", 2, "ragfall: --seed expects a whole number from 0 to 2147483647, got '1.5'"},
    {"seed_exponent", "", "--headless --seed 1e20", 2, "ragfall: --seed expects a whole number from 0 to 2147483647, got '1e20'"},
    {"seed_nan", "", "--headless --seed nan", 2, "ragfall: --seed expects a whole number from 0 to 2147483647, got 'nan'"},
    {"seed_too_big", "", "--headless --seed 4294967296", 2,
     "ragfall: --seed expects a whole number from 0 to 2147483647, got '4294967296'"},
    {"seconds_inf", "", "--headless --seconds inf", 2,
     "ragfall: --seconds expects a number of seconds from 0 to 86400 (such as 10 or 2.5), got 'inf'"},
    {"seconds_negative", "", "--headless --seconds -1", 2,
     "ragfall: --seconds expects a number of seconds from 0 to 86400 (such as 10 or 2.5), got '-1'"},
    {"seconds_missing", "", "--headless --seconds", 2, "ragfall: --seconds needs a number of seconds from 0 to 86400 (such as 10 or 2.5)"},
    {"levels_zero", "", "--headless --levels 0", 2,
     "ragfall: --levels expects a level or a range FIRST-LAST of whole numbers from 1 to 100000, got '0'"},
    // Names and directories.
    {"unknown_scene", "", "--headless --scene nope --data-dir $DIR/data", 2, "Progress is saved in $DIR/data (--data-dir)",
     "ragfall: no scene named 'nope'; the scenes are 'Start', 'Level 1' ... 'Level 40', 'Bonus 1', 'looks-gallery'"},
    {"window_scene_headless", "", "--headless --scene looks-gallery --data-dir $DIR/data", 2,
     "Progress is saved in $DIR/data (--data-dir)", "ragfall: 'looks-gallery' is a window scene"},
    {"assets_without_levels", "", "--headless --assets $DIR", 2,
     "ragfall: --assets expects a directory holding levels/level1.json, got '$DIR'"},
    {"save_dump_directory", "", "save dump $DIR", 2, "$DIR: is a directory, not a save file"},
    // Failures at run time.
    {"level_file_fails_its_check", "", "--headless --seconds 2 --assets $DIR/assets --data-dir $DIR/data", 2,
     "Progress is saved in $DIR/data (--data-dir)", "ragfall: a scene could not be loaded: "},
    {"data_dir_is_a_file", "", "--headless --seconds 0.5 --data-dir $DIR/file", 3, "Progress is saved in $DIR/file (--data-dir)",
     "ragfall: Progress could not be saved: "},
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, ExitStatusAndFirstLine) {
    const Case& c = GetParam();
    Scratch s;
    fs::create_directories(s.dir + "/assets/levels");
    support::WriteFile(s.dir + "/assets/levels/level1.json", "{\"course\": [");  // fails its check
    support::WriteFile(s.dir + "/file", "not a directory");
    const GameRun r = RunIn(s, c.environment, c.args);
    std::string all;
    for (const auto& l : r.log) all += l + "\n";
    EXPECT_EQ(r.status, c.status) << all;
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log[0], Expand(c.firstLine, s.dir)) << all;
    if (*c.alsoLogged) {
        EXPECT_TRUE(r.Logged(Expand(c.alsoLogged, s.dir))) << all;
    }
    if (*c.notLogged) {
        EXPECT_FALSE(r.Logged(c.notLogged)) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, CommandLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
