/*
 * Runs a real engine for tests on a clock that moves only when a frame is ticked, with prefs and
 * resources held in memory. Process-wide state is reset by ProcessStateReset at both ends of its
 * life, and the Run methods all advance through Tick.
 */
#include "engine/testing/EngineHarness.h"

#include <cmath>

#include "engine/async/Promise.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Prefs.h"
#include "engine/device/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {
// Process-wide state that a test can change belongs in this list, or it carries over into the next
// test in the same process.
void ResetProcessState() {
    Time::UseClock(nullptr);
    Time::Reset();
    Console::Reset();
    Input::Reset();
    Screen::Reset();
    Application::Reset();
    RectTransform::ResetRootSize();
    Prefs::Reset();
    AssetDatabase::Shared().Clear();
    AssetDatabase::Shared().SetProvider(nullptr);
    TemplateRegistry::Shared().Clear();
    PromiseBase::UnhandledRejection().Clear();
}
}  // namespace

Detail::ProcessStateReset::ProcessStateReset() {
    ResetProcessState();
}
Detail::ProcessStateReset::~ProcessStateReset() {
    ResetProcessState();
}

EngineHarness::EngineHarness()
    : prefs(std::make_shared<MemoryPrefsStore>()), resources(std::make_shared<MemoryResourceProvider>()) {
    // The stores go in before the engine is built, so its constructor already finds them.
    Prefs::UseStore(prefs);
    AssetDatabase::Shared().SetProvider(resources);
    engine_ = std::make_unique<Engine>(clock);
}

EngineHarness::~EngineHarness() {
    // The engine goes while the console sink still records what its teardown reports.
    engine_.reset();
}

Scene& EngineHarness::scene() {
    if (!scene_ || !scene_->isLoaded()) {
        scene_ = &scenes().CreateScene("TestScene");
        scenes().SetActiveScene(*scene_);
    }
    return *scene_;
}

void EngineHarness::Tick(float dt) {
    // The clock moves first, so code run by the frame reads the new time.
    clock.Advance(dt);
    engine_->Tick(dt);
}

void EngineHarness::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        Tick(dt);
    }
}

// Rounds up to whole frames: 1 second at 0.3 runs 4. The negated test below also rejects a NaN
// step.
void EngineHarness::RunFor(double seconds, float dt) {
    if (!(dt > 0)) {
        throw ArgumentOutOfRangeException("a frame must last some time");
    }
    // A small tolerance keeps float steps from adding a frame (60 x 1/60 is 1 s, not 61 frames).
    const auto frames = static_cast<long>(std::ceil(seconds / dt - 1e-4));
    for (long i = 0; i < frames; ++i) {
        Tick(dt);
    }
}

// The predicate is asked before the first frame and again after the last: 1 second at 0.25 allows
// 4 frames and 5 checks.
bool EngineHarness::RunUntil(const std::function<bool()>& predicate, double maxSeconds, float dt) {
    if (!(dt > 0)) {
        throw ArgumentOutOfRangeException("a frame must last some time");
    }
    double elapsed = 0;
    while (true) {
        if (predicate()) {
            return true;
        }
        if (elapsed >= maxSeconds - dt * 1e-4) {
            return false;
        }
        Tick(dt);
        elapsed += dt;
    }
}

}  // namespace Tovu::Engine
