// The cost of skeletons on screen: one frame of 50 skeletons of 20 bones each (every bone keyed by a looping
// clip and carrying one sprite), first the engine frame alone (the pose in the animators phase), then the
// frame with the canvas draw list built from it, as a renderer does every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/device/Console.h"
#include "engine/scene/SceneManager.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Tovu::Engine;

constexpr int kSkeletons = 50;
constexpr int kBones = 20;

// A tree of bones (bone i hangs from bone (i - 1) / 2), a box on each, and a clip that turns, moves and
// scales every bone with three keys each and raises two events a pass.
std::string SkeletonJson() {
    std::string bones, attachments, tracks;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "\"b" + std::to_string(i) + "\"";
        const std::string sep = i ? "," : "";
        bones += sep + "{\"name\": " + name +
                 (i ? ", \"parent\": \"b" + std::to_string((i - 1) / 2) + "\"" : "") +
                 ", \"x\": 12, \"rotation\": 10}";
        attachments += sep + "{\"name\": \"a" + std::to_string(i) + "\", \"bone\": " + name +
                       ", \"width\": 8, \"height\": 4, \"order\": " + std::to_string(i) + "}";
        tracks +=
            sep + "{\"bone\": " + name +
            ", \"rotation\": [{\"time\": 0, \"value\": 0}, {\"time\": 0.5, \"value\": 30}, {\"time\": 1, "
            "\"value\": 0}]" +
            ", \"position\": [{\"time\": 0, \"x\": 12}, {\"time\": 0.5, \"x\": 14, \"y\": 2}, {\"time\": 1, "
            "\"x\": 12}]" +
            ", \"scale\": [{\"time\": 0, \"x\": 1, \"y\": 1}, {\"time\": 0.5, \"x\": 1.2, \"y\": 1.1}, "
            "{\"time\": 1, \"x\": 1, \"y\": 1}]}";
    }
    return "{\"bones\": [" + bones + "], \"attachments\": [" + attachments +
           "], \"clips\": [{\"name\": \"idle\", \"duration\": 1, \"bones\": [" + tracks +
           "], \"events\": [{\"time\": 0.25, \"name\": \"step\"}, {\"time\": 0.75, \"name\": \"step\"}]}]}";
}

void RunSkeletonFrames(benchmark::State& state, bool drawList) {
    FakeClock clock;
    auto engine = std::make_unique<Engine>(clock);
    Scene& scene = engine->scenes().CreateScene("Bench");
    engine->scenes().SetActiveScene(scene);
    auto data = SkeletonData::FromJsonText(SkeletonJson());
    long heard = 0;
    std::vector<Subscription> subscriptions;
    {
        SceneManager::BuildScope build;
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        for (int i = 0; i < kSkeletons; ++i) {
            GameObject* o = GameObject::CreateUI("Skeleton" + std::to_string(i), canvas->transform());
            auto* s = o->AddComponent<SkeletonAnimation>();
            s->set_skeleton(data);
            s->SetAnimation(0, "idle", true);
            subscriptions.push_back(s->notices().Subscribe([&heard](const SkeletonNotice&) { ++heard; }));
        }
    }
    constexpr float kDt = 1.f / 60.f;
    engine->Tick(kDt);
    std::size_t items = 0;
    for (auto _ : state) {
        clock.Advance(kDt);
        engine->Tick(kDt);
        if (drawList) {
            items = UiDrawList::Build().size();
            benchmark::DoNotOptimize(items);
        }
    }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * kSkeletons);
    state.counters["skeletons"] = kSkeletons;
    state.counters["bones"] = kBones;
    if (drawList) {
        state.counters["drawItems"] = static_cast<double>(items);
    }
    subscriptions.clear();
    engine.reset();
    Console::Reset();
}

void BM_SkeletonFrame(benchmark::State& state) {
    RunSkeletonFrames(state, false);
}
BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMicrosecond);

void BM_SkeletonFrameWithDrawList(benchmark::State& state) {
    RunSkeletonFrames(state, true);
}
BENCHMARK(BM_SkeletonFrameWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
