// The cost of one frame with many active behaviours, each with a trivial Update: what the engine itself adds
// per behaviour per frame (dispatch, guards, phases), before any game work.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/device/Console.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"

namespace {

using namespace Tovu::Engine;

struct Counter : Behaviour {
    explicit Counter(long& total_) : total(&total_) {}
    void Update() override { ++*total; }
    long* total;
};

void BM_EngineTick(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    FakeClock clock;
    auto engine = std::make_unique<Engine>(clock);
    Scene& scene = engine->scenes().CreateScene("Bench");
    long total = 0;
    // Ten objects per root, so the hierarchy is not flat.
    GameObject* root = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            root = GameObject::Create("Root", scene);
        }
        GameObject::Create("Item", root->transform())->AddComponent<Counter>(total);
    }
    constexpr float kDt = 1.f / 60.f;
    engine->Tick(kDt);  // Start of everything
    for (auto _ : state) {
        clock.Advance(kDt);
        engine->Tick(kDt);
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["behaviours"] = count;
    engine.reset();
    Console::Reset();
}

BENCHMARK(BM_EngineTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
