// Cost of one engine frame with N objects whose components update every frame and fixed step,
// some of them running a routine. Run: ./build/bench_engine
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {

struct Spinner : engine::Behaviour<Spinner> {
    float angle = 0;
    engine::Vector3 velocity{0, 0, 1};
    void Update() override {
        angle += 90 * engine::Time::deltaTime();
        transform().SetLocalEulerAngles({0, angle, 0});
    }
    void FixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + velocity * 0.02f); }
    engine::Routine Blink() {
        for (;;) {
            co_await engine::Wait(0.1f);
            velocity = -velocity;
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine e;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = engine::GameObject::Create("spinner");
        auto& s = o.AddComponent<Spinner>();
        if (i % 10 == 0) s.StartRoutine(s.Blink());
    }
    e.Frame(1 / 60.f);
    for (auto _ : state) e.Frame(1 / 60.f);
    state.counters["objects"] = count;
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
