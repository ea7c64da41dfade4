// The cost of the tween manager: stepping many running tweens per frame, the churn of short tweens made and
// killed every frame (delayed calls, UI pops), and an endless sequence that loops several times a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using namespace Tovu::Engine;

constexpr float kDt = 1.f / 60.f;

void BM_TweenStep(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TweenManager m;
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 100.f, 1.f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        m.Update(kDt, kDt);
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweenChurn(benchmark::State& state) {
    const auto perFrame = static_cast<int>(state.range(0));
    TweenManager m;
    long fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) {
            m.DelayedCall(0.05f, [&fired] { ++fired; }).SetId("churn");
        }
        m.Update(kDt, kDt);
        if (m.ActiveCount() > perFrame * 8) {
            m.Kill("churn");
        }
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_TweenChurn)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_EndlessSequence(benchmark::State& state) {
    TweenManager m;
    float a = 0;
    float b = 0;
    long calls = 0;
    Sequence s = m.CreateSequence();
    s.Append(m.To<float>([&] { return a; }, [&](float x) { a = x; }, 1.f, 0.004f))
        .Append(m.To<float>([&] { return b; }, [&](float x) { b = x; }, 1.f, 0.004f))
        .AppendCallback([&calls] { ++calls; })
        .SetLoops(-1);
    for (auto _ : state) {
        m.Update(kDt, kDt);  // about two loops a frame
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_EndlessSequence)->Unit(benchmark::kMicrosecond);

}  // namespace
