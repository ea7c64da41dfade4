#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/MemoryResourceProvider.h"
#include "engine/device/Console.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/time/Clock.h"

namespace Tovu::Engine {

namespace Detail {
// Resets the process-wide state (time, console, input, screen, application, stored settings, assets,
// templates, the unhandled-rejection hook) when a harness is made and again when it is gone, so that no test
// sees what another left behind. A base of EngineHarness, so it runs before its members are made and after
// they are gone.
struct ProcessStateReset {
    ProcessStateReset();
    ~ProcessStateReset();
    ProcessStateReset(const ProcessStateReset&) = delete;
    ProcessStateReset& operator=(const ProcessStateReset&) = delete;
};
}  // namespace Detail

// An engine for tests: a fake clock, stored settings and resources in memory, a recording console sink, and
// frames driven by hand. Nothing sleeps and nothing depends on the machine's speed.
//
//   EngineHarness h;
//   auto* go = GameObject::Create("Player", h.scene()) ...;
//   h.Tick();                       // one frame of 1/60 s
//   h.RunFor(2.0);                  // frames until 2 s have passed
//   EXPECT_TRUE(h.RunUntil([&] { return done; }, 5.0));
class EngineHarness : private Detail::ProcessStateReset {
public:
    static constexpr float kFrame = 1.f / 60.f;

    EngineHarness();
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    FakeClock clock;                                    // real time; moves with every frame, or by Advance
    RecordingConsoleSink log;                           // every console line of this test
    std::shared_ptr<MemoryPrefsStore> prefs;            // the stored settings Prefs reads and writes
    std::shared_ptr<MemoryResourceProvider> resources;  // the files AssetDatabase::Shared() loads from

    Engine& engine() { return *engine_; }
    SceneManager& scenes() { return engine_->scenes(); }
    // An empty scene "TestScene", made (and made active) on first use.
    Scene& scene();

    // One frame: the clock moves by dt, then Engine::Tick(dt).
    void Tick(float dt = kFrame);
    void RunFrames(int frames, float dt = kFrame);
    // Frames of dt until at least `seconds` have passed.
    void RunFor(double seconds, float dt = kFrame);
    // Frames of dt until `predicate` holds (checked before each frame) or `maxSeconds` have passed; returns
    // whether it held.
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds, float dt = kFrame);

    // The console lines of failures that escaped engine callbacks ("<where>: <failure>").
    std::vector<std::string> UnhandledReports() const { return log.Texts(LogType::Exception); }

private:
    std::unique_ptr<Engine> engine_;
    Scene* scene_ = nullptr;
};

}  // namespace Tovu::Engine
