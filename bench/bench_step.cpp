// The cost of one engine step with many dressed players: the same 50-ragdoll workload as
// bench_ragdolls (bench/PlayerGrid.h: players dropped onto a slab, pushed, then falling, landing,
// breaking and settling), without allocation counting, so a profiler sees only the game.
// It prints the median microseconds per step over the runs and a digest of the final poses (two
// builds that simulate alike print the same). With `--perf-control CTL,ACK` (the two FIFOs of
// `perf record --control fifo:CTL,ACK -D -1`) the profile covers the timed steps only;
// scripts/profile-split.sh uses that to split the self time into Bullet, platform, game and the rest.
//
//   bench_step [--ragdolls 50] [--steps 160] [--runs 5] [--perf-control CTL,ACK]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "PlayerGrid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Paths.h"

namespace {

using Clock = std::chrono::steady_clock;

// perf's control FIFOs: a command, then wait for its acknowledgement so no sample is missed.
struct PerfControl {
    std::ofstream ctl;
    std::ifstream ack;
    bool on = false;
    void Open(const std::string& fifos) {
        const std::size_t comma = fifos.find(',');
        ctl.open(fifos.substr(0, comma));
        if (comma != std::string::npos) ack.open(fifos.substr(comma + 1));
        on = ctl.is_open();
    }
    void Send(const char* command) {
        if (!on) return;
        ctl << command << '\n' << std::flush;
        if (ack.is_open()) {
            std::string reply;
            std::getline(ack, reply);
        }
    }
};

// Every body's pose, bit for bit.
std::uint64_t PoseDigest() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (engine::Rigidbody* rb : engine::FindObjectsOfType<engine::Rigidbody>()) {
        const engine::Vector3 p = rb->transform().position();
        const engine::Quaternion q = rb->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

double MeasureOnce(int ragdolls, int steps, PerfControl& perf, std::uint64_t& digest) {
    engine::Random::Seed(11);
    engine::Engine e;
    benchkit::DropPlayerGrid(e, ragdolls);

    perf.Send("enable");
    const auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) e.Frame(0.02f);  // one fixed step per frame
    const auto t1 = Clock::now();
    perf.Send("disable");
    digest = PoseDigest();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
}

}  // namespace

int main(int argc, char** argv) {
    int ragdolls = 50, steps = 160, runs = 5;
    PerfControl perf;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--ragdolls") == 0) ragdolls = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--steps") == 0) steps = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--perf-control") == 0) perf.Open(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: bench_step [--ragdolls 50] [--steps 160] [--runs 5] [--perf-control CTL,ACK]\n");
            return 2;
        }
    }
    engine::Log::SetSink([](const std::string&) {});
    char dir[] = "/tmp/ragfall-bench-step-XXXXXX";
    engine::Paths::SetPersistentDataPath(mkdtemp(dir));

    std::vector<double> perStep;
    std::uint64_t digest = 0;
    for (int r = 0; r < runs; ++r) perStep.push_back(MeasureOnce(ragdolls, steps, perf, digest));
    std::vector<double> sorted = perStep;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%d ragdolls, %d steps after the push, %d runs: %.1f us/step (median; runs:", ragdolls, steps, runs,
                sorted[sorted.size() / 2]);
    for (double v : perStep) std::printf(" %.0f", v);
    std::printf("); poses %016llx\n", static_cast<unsigned long long>(digest));
    return 0;
}
