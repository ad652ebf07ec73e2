/*
 * Plays the requested levels with each seed in child processes and boils the results down to one
 * table row per level. Start forks a child whose JSON output lands in a directory of its own; the
 * main loop keeps up to `jobs` children going and, when one ends, has Read turn that output into
 * fields of its Run. Once the last child is collected, the runs are grouped by level, printed and,
 * if asked for, written as CSV. Pictures come last, one child after another.
 */
#include "LevelsReport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandLine.h"

namespace fs = std::filesystem;

namespace {

// One level played with one seed. Level, seed and dir are set before the start, pid and started by
// Start, and the figures by Read once the child has ended.
struct Run {
    int level = 0;
    unsigned seed = 0;
    fs::path dir;      // the child's data directory, with its output
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
    // What it came to.
    std::string outcome = "crashed";  // win, lose, stuck, timeout, crashed
    int breaks = 0, coins = 0, enemies = 0;
    double seconds = 0;
    std::string weapon;
};

struct Summary {
    int level = 0;
    std::vector<const Run*> runs;
};

template <class T>
T Median(std::vector<T> v) {
    // A level without a win has no figures, and its median shows as zero.
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: 10, 12, 15, 20 gives 15.
    return v[v.size() / 2];
}

// Starts `self` as a headless autoplay run of one level; its stdout goes to dir/out.jsonl.
bool Start(Run& run, const std::string& self, const std::string& assets) {
    std::error_code ec;
    fs::create_directories(run.dir, ec);
    if (ec) return false;
    const std::string out = (run.dir / "out.jsonl").string();
    // Built before the fork, so the child only has to open files and exec, and kept in variables
    // so that the c_str() pointers below stay valid.
    const std::string level = std::to_string(run.level), seed = std::to_string(run.seed), data = run.dir.string();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        // _exit rather than exit: the child holds a copy of the parent's buffered output and must
        // not flush it a second time.
        if (fd < 0 || null < 0) _exit(127);
        dup2(fd, 1);
        // The child's messages would otherwise mix with the progress counter, which goes to stderr
        // too.
        dup2(null, 2);
        // The list ends at its first null pointer. Without an assets directory the null in place
        // of "--assets" closes it early, and what follows is ignored.
        const char* args[] = {self.c_str(), "--headless", "--autoplay", "--levels", level.c_str(), "--seed",
                              seed.c_str(), "--data-dir", data.c_str(),
                              assets.empty() ? nullptr : "--assets", assets.c_str(), nullptr};
        execv(self.c_str(), const_cast<char* const*>(args));
        // Reached only when execv fails; without it the child would return and carry on as a
        // second report.
        _exit(127);
    }
    run.pid = pid;
    // A steady clock, so a change of the system time cannot shorten or stretch the time limit.
    run.started = std::chrono::steady_clock::now();
    return true;
}

// Reads the child's JSON lines: the line of the requested level scene says how it went.
void Read(Run& run, int status) {
    std::ifstream in(run.dir / "out.jsonl");
    std::string line, closing;
    const std::string scene = "Level " + std::to_string(run.level);
    bool found = false;
    while (std::getline(in, line)) {
        // With exceptions switched off, a line that is not JSON, such as one cut short when the
        // child was killed, gives a discarded value and is skipped by the next test.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        // Kept only as a fallback, for a run that printed no line about its level.
        if (j.value("closing", false)) {
            closing = j.value("result", std::string());
            continue;
        }
        if (j.value("scene", std::string()) != scene || j.value("level_before", 0) != run.level) continue;
        // After a loss, a later line still replaces the result: a loss followed by a win counts as
        // a win, with the winning attempt's figures.
        if (found && run.outcome == "win") continue;  // the first win counts; later lines are replays
        found = true;
        run.outcome = j.value("outcome", std::string("lose"));
        run.breaks = j.value("breaks", 0);
        run.coins = j.value("coins", 0);
        run.seconds = j.value("seconds", 0.0);
        // The type is tested first because value() throws on anything but an object.
        if (j.contains("enemies") && j["enemies"].is_object()) run.enemies = j["enemies"].value("attacked", 0);
        if (j.contains("weapon") && j["weapon"].is_string()) run.weapon = j["weapon"].get<std::string>();
    }
    if (!found) run.outcome = closing == "stuck" ? "stuck" : (WIFSIGNALED(status) ? "crashed" : "lose");
}

}  // namespace

int RunLevelsReport(int argc, char** argv, const std::string& self) {
    int seeds = 5, first = 1, last = 40;
    // hardware_concurrency may return 0 when it cannot tell; with zero jobs the loop below would
    // never start a child.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string csv, pictures, assets;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i onto the value so that the loop does not read it as a flag. When the flag comes
        // last the result is null, which Refuse words as "needs".
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--seeds") {
            if (!(v = value()) || !cli::ParseWhole(v, 1, 10000, seeds)) return cli::Refuse(a, v, "a whole number from 1 to 10000");
        } else if (a == "--jobs") {
            if (!(v = value()) || !cli::ParseWhole(v, 1, 256, jobs)) return cli::Refuse(a, v, "a whole number from 1 to 256");
        } else if (a == "--levels") {
            if (!(v = value()) || !cli::ParseRange(v, 1, 40, first, last))
                return cli::Refuse(a, v, "a level or a range FIRST-LAST from 1 to 40");
        } else if (a == "--csv") {
            if (!(v = value())) return cli::Refuse(a, v, "a file path");
            csv = v;
        } else if (a == "--assets") {
            if (!(v = value())) return cli::Refuse(a, v, "a directory holding levels/level1.json");
            assets = v;
        } else if (a == "--pictures") {
            if (!(v = value())) return cli::Refuse(a, v, "a directory");
            pictures = v;
        } else {
            std::fprintf(stderr, "ragfall levels report: unknown option '%s'\n"
                                 "usage: ragfall levels report [--seeds N] [--levels A-B] [--csv FILE] [--pictures DIR] [--jobs N] [--assets DIR]\n",
                         a.c_str());
            return 2;
        }
    }

    std::error_code ec;
    // The process id keeps two reports running at the same time out of each other's directories.
    const fs::path base = fs::temp_directory_path(ec) / ("ragfall-report-" + std::to_string(getpid()));
    // Filled completely before the first start, because `live` holds pointers into this vector and
    // growing it later would leave them dangling.
    std::vector<Run> runs;
    for (int level = first; level <= last; ++level)
        for (int s = 1; s <= seeds; ++s) {
            Run r;
            r.level = level;
            r.seed = static_cast<unsigned>(s);
            r.dir = base / (std::to_string(level) + "-" + std::to_string(s));
            runs.push_back(r);
        }

    // A handful of children at a time; a run that takes more than five minutes of wall time is ended.
    const auto limit = std::chrono::minutes(5);
    // `next` counts the runs handed out, `done` those that ended or could not start. Each run must
    // raise `done` exactly once, or the loop ends early or never.
    std::size_t next = 0, done = 0;
    const bool tty = isatty(2);
    std::map<pid_t, Run*> live;
    while (done < runs.size()) {
        while (static_cast<int>(live.size()) < jobs && next < runs.size()) {
            Run& r = runs[next++];
            if (Start(r, self, assets))
                live[r.pid] = &r;
            else
                ++done;  // stays "crashed": it could not even start
        }
        int status = 0;
        // WNOHANG makes this return at once, with 0 while no child has ended, so the loop can go
        // on to watch the clock.
        pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            auto it = live.find(pid);
            if (it == live.end()) continue;
            Read(*it->second, status);
            // Removed as soon as it is read, so the output of all the runs never has to fit on the
            // disk together.
            fs::remove_all(it->second->dir, ec);
            live.erase(it);
            ++done;
            // A counter on a terminal; in a log, a line at every tenth of the runs.
            if (tty)
                std::fprintf(stderr, "\rlevels report: %zu of %zu runs", done, runs.size());
            else if (done * 10 / runs.size() != (done - 1) * 10 / runs.size() || done == runs.size())
                std::fprintf(stderr, "levels report: %zu of %zu runs\n", done, runs.size());
            // Back to the top without sleeping: a place has come free, and more children may have
            // ended.
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        for (auto& [p, r] : live)
            if (now - r->started > limit && r->outcome != "timeout") {
                kill(p, SIGKILL);
                r->outcome = "timeout";
            }
        // Reached only when no child was collected; the pause keeps the waiting from taking up a
        // whole core.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (tty) std::fprintf(stderr, "\n");
    fs::remove_all(base, ec);

    // One row per level.
    std::ostringstream table, rows;
    rows << "level,seeds,won,win_rate,breaks_median,breaks_min,breaks_max,coins_median,seconds_median,"
            "enemies_attacked_median,weapons,failed_seeds\n";
    table << "level  won    rate  breaks (range)  coins  seconds  attacked  weapon        failed seeds\n";
    bool allWon = true;
    for (int level = first; level <= last; ++level) {
        // Gathered from won runs only, so early losses do not drag the medians down.
        std::vector<int> breaks, coins, attacked;
        std::vector<double> secs;
        std::map<std::string, int> weapons;
        std::string failed;
        int won = 0, count = 0;
        for (const Run& r : runs) {
            if (r.level != level) continue;
            ++count;
            if (r.outcome == "win") {
                ++won;
                breaks.push_back(r.breaks);
                coins.push_back(r.coins);
                secs.push_back(r.seconds);
                attacked.push_back(r.enemies);
                if (!r.weapon.empty()) ++weapons[r.weapon];
            } else {
                // Seed and outcome, joined by spaces, as in "3:lose 5:stuck".
                failed += (failed.empty() ? "" : " ") + std::to_string(r.seed) + ":" + r.outcome;
            }
        }
        if (won < count) allWon = false;
        std::string weaponText;
        // The map sorts the names and holds each once, however many winning runs used it.
        for (const auto& [w, n] : weapons) weaponText += (weaponText.empty() ? "" : "/") + w;
        if (weaponText.empty()) weaponText = "-";
        // On an empty vector min_element returns end(), which must not be dereferenced.
        const int bmin = breaks.empty() ? 0 : *std::min_element(breaks.begin(), breaks.end());
        const int bmax = breaks.empty() ? 0 : *std::max_element(breaks.begin(), breaks.end());
        char line[512];
        std::snprintf(line, sizeof line, "%5d  %2d/%-2d %5.0f%%  %2d (%2d-%2d)      %5d  %7.1f  %8d  %-12s  %s\n", level, won,
                      count, count ? 100.0 * won / count : 0.0, Median(breaks), bmin, bmax, Median(coins), Median(secs),
                      Median(attacked), weaponText.c_str(), failed.empty() ? "-" : failed.c_str());
        table << line;
        // The rate is a fraction here but a percentage in the table: 4 wins out of 5 give 0.8 and
        // 80%.
        rows << level << "," << count << "," << won << "," << (count ? static_cast<double>(won) / count : 0) << ","
             << Median(breaks) << "," << bmin << "," << bmax << "," << Median(coins) << "," << Median(secs) << ","
             << Median(attacked) << "," << weaponText << "," << failed << "\n";
    }
    std::cout << table.str();
    bool written = true;  // the CSV and every picture asked for
    if (!csv.empty()) {
        std::ofstream out(csv);
        out << rows.str();
        if (!out) {
            std::fprintf(stderr, "ragfall levels report: could not write %s\n", csv.c_str());
            written = false;
        }
    }
    if (!pictures.empty()) {
        fs::create_directories(pictures, ec);
        for (int level = first; level <= last; ++level) {
            const std::string lv = std::to_string(level), out = (fs::path(pictures) / ("level" + lv + ".png")).string();
            pid_t pid = fork();
            if (pid == 0) {
                // The picture's own output (its path) stays out of the table.
                int null = open("/dev/null", O_WRONLY);
                if (null >= 0) dup2(null, 1);
                const char* args[] = {self.c_str(), "levels", "picture", lv.c_str(), "--out", out.c_str(),
                                      assets.empty() ? nullptr : "--assets", assets.c_str(), nullptr};
                execv(self.c_str(), const_cast<char* const*>(args));
                _exit(127);
            }
            int status = 0;
            // After a failed fork pid is -1, which waitpid would take to mean any child.
            if (pid > 0) waitpid(pid, &status, 0);
            // A child ended by a signal counts as a failure too, not only one with a non-zero exit
            // status.
            if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "ragfall levels report: no picture of level %d (run 'ragfall levels picture %d --out "
                                     "FILE.png' to see why)\n", level, level);
                written = false;
            }
        }
    }
    // A run that was not won outranks a file that was not written: with both, the status is 1.
    if (!allWon) return 1;
    return written ? 0 : 3;
}
