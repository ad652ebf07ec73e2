// How many times faster than real time a whole autoplayed level runs headless on one core, and the
// peak memory of that run. It runs the game itself (the ragfall program built beside this one) with
// the autoplay bot on a fresh data directory, pinned to one processor, and times it from the outside:
//
//   bench_level [--levels 1-1] [--seed 1] [--runs 3] [--cpu N] [--ragfall PATH] [--assets DIR]
//
// --assets hands the game another asset directory (levels/level1.json ...), so a build can be timed
// on the level files of another commit: the same content, the code's speed alone.
//
// Real time is what a person would spend: the frames the run played, at 60 a second. The wall time
// includes the program's start-up and the start scene, so the figure is on the safe side.
#include <sched.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Scene {
    std::string name;
    long frames = 0;
    double wall = 0;
};

struct Run {
    bool ok = false;
    double wall = 0;      // seconds
    double cpu = 0;       // user + system seconds
    long peakKb = 0;      // resident set, kilobytes
    long levelFrames = 0; // frames of the level scenes
    int exitStatus = -1;
    double sceneWall = 0;  // seconds the level scenes themselves took, from the game's log
    std::vector<Scene> scenes;  // each scene's share of it, in the order played
    std::vector<std::string> lines;
    std::string log;
};

std::string SelfDirectory() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// The first processor this program may run on.
int OneCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &set)) return i;
    return 0;
}

Run RunOnce(const std::string& ragfall, const std::string& levels, const std::string& seed, int cpu,
            const std::string& assets) {
    Run run;
    char dirTemplate[] = "/tmp/bench_level_XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) {
        std::perror("mkdtemp");
        return run;
    }
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        std::perror("pipe");
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        std::vector<std::string> args = {ragfall,   "--headless", "--autoplay", "--levels", levels,
                                          "--seed", seed,         "--data-dir", dir};
        if (!assets.empty()) {
            args.push_back("--assets");
            args.push_back(assets);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The bot's per-scene wall time is a debug line.
        setenv("RAGFALL_LOG", "debug", 1);
        execv(ragfall.c_str(), argv.data());
        std::_Exit(127);
    }
    close(out[1]);
    close(err[1]);
    // The log goes to a file while the summary is read, so neither pipe can fill up and stall the game.
    std::thread logReader([&] {
        char buffer[4096];
        for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) run.log.append(buffer, static_cast<std::size_t>(n));
    });
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    logReader.join();
    close(err[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakKb = usage.ru_maxrss;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        run.lines.push_back(line);
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded()) continue;
        if (json.contains("closing")) {
            run.ok = json.value("result", std::string()) == "won";
        } else {
            run.levelFrames += json.value("frames", 0L);
        }
    }
    // "Autoplay: Level 1 played 3866 frames in 0.512 s"
    for (std::size_t at = run.log.find("Autoplay: "); at != std::string::npos; at = run.log.find("Autoplay: ", at + 1)) {
        const std::size_t end = run.log.find('\n', at);
        const std::string line = run.log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t in = line.rfind(" frames in ");
        const std::size_t played = line.find(" played ");
        if (played == std::string::npos || in == std::string::npos) continue;
        Scene scene{line.substr(10, played - 10), std::atol(line.c_str() + played + 8), std::atof(line.c_str() + in + 11)};
        run.sceneWall += scene.wall;
        run.scenes.push_back(std::move(scene));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string levels = "1-1", seed = "1", ragfall = SelfDirectory() + "/ragfall", assets;
    int runs = 3, cpu = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--levels") levels = argv[i + 1];
        else if (a == "--seed") seed = argv[i + 1];
        else if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--ragfall") ragfall = argv[i + 1];
        else if (a == "--cpu") cpu = std::atoi(argv[i + 1]);
        else if (a == "--assets") assets = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: bench_level [--levels 1-1] [--seed 1] [--runs 3] [--cpu N] [--ragfall PATH] [--assets DIR]\n");
            return 2;
        }
    }
    if (access(ragfall.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_level: no game program at %s (build the ragfall target)\n", ragfall.c_str());
        return 2;
    }
    if (cpu < 0) cpu = OneCpu();
    std::printf("Autoplayed levels %s, seed %s, headless, pinned to processor %d, %d runs%s%s\n", levels.c_str(),
                seed.c_str(), cpu, runs, assets.empty() ? "" : ", assets from ", assets.c_str());
    std::vector<double> speedups, sceneSpeedups, cpuSpeedups, walls, peaks;
    std::vector<std::string> sceneNames;  // per scene, in the order of the first run
    std::vector<std::vector<double>> sceneWalls, sceneFrames;
    bool allWon = true;
    for (int r = 0; r < runs; ++r) {
        Run run = RunOnce(ragfall, levels, seed, cpu, assets);
        allWon = allWon && run.ok && run.exitStatus == 0;
        const double played = static_cast<double>(run.levelFrames) / 60.0;
        std::printf("  run %d: %s, %.1f s of play; the program %.3f s wall (%.3f s cpu, %.0fx real time), "
                    "the level scenes %.3f s (%.0fx); peak %.1f MB\n",
                    r + 1, run.ok ? "won" : "NOT WON", played, run.wall, run.cpu, run.wall > 0 ? played / run.wall : 0.0,
                    run.sceneWall, run.sceneWall > 0 ? played / run.sceneWall : 0.0,
                    static_cast<double>(run.peakKb) / 1024.0);
        if (run.wall > 0) speedups.push_back(played / run.wall);
        if (run.sceneWall > 0) sceneSpeedups.push_back(played / run.sceneWall);
        if (run.cpu > 0) cpuSpeedups.push_back(played / run.cpu);
        walls.push_back(run.wall);
        for (std::size_t i = 0; i < run.scenes.size(); ++i) {
            if (i == sceneNames.size()) {
                sceneNames.push_back(run.scenes[i].name);
                sceneWalls.emplace_back();
                sceneFrames.emplace_back();
            }
            // A run that played other scenes (another seed's luck) is not mixed into this row.
            if (sceneNames[i] != run.scenes[i].name) continue;
            sceneWalls[i].push_back(run.scenes[i].wall);
            sceneFrames[i].push_back(static_cast<double>(run.scenes[i].frames));
        }
        peaks.push_back(static_cast<double>(run.peakKb) / 1024.0);
        if (r == 0)
            for (const std::string& line : run.lines) std::printf("    %s\n", line.c_str());
    }
    std::printf("Per scene (medians): scene, frames, wall ms, microseconds a frame, times real time\n");
    for (std::size_t i = 0; i < sceneNames.size(); ++i) {
        const double wall = Median(sceneWalls[i]), frames = Median(sceneFrames[i]);
        std::printf("  %-10s %6.0f %8.1f %8.1f %6.0fx\n", sceneNames[i].c_str(), frames, wall * 1e3,
                    frames > 0 ? wall * 1e6 / frames : 0.0, wall > 0 ? frames / 60.0 / wall : 0.0);
    }
    std::printf("Faster than real time, the level scenes (median, one core): %.0fx (target: at least 100x)\n",
                Median(sceneSpeedups));
    std::printf("Faster than real time, the whole program with its start-up (median, one core): %.0fx\n",
                Median(speedups));
    std::printf("Faster than real time per cpu second (median): %.0fx\n", Median(cpuSpeedups));
    std::printf("Wall time (median): %.3f s\n", Median(walls));
    std::printf("Peak memory of the run (median of peak resident sets): %.1f MB\n", Median(peaks));
    if (!allWon) std::printf("Warning: not every run won its levels; the figures are of incomplete runs\n");
    return allWon ? 0 : 1;
}
