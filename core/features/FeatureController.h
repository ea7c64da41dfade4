#pragma once

#include <exception>
#include <utility>

#include "engine/async/Promise.h"
#include "engine/async/PromiseTimer.h"
#include "engine/base/Exception.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Time.h"

namespace Tovu::Managers {

// The base of the game's full-screen features (build, map, attack, loot): a feature is entered with its
// input, works over many frames and hands back one result, or a failure, through the promise Enter returns.
//
// A run: Enter -> Load -> Activate (at once, or when the caller has brought the screen into view) -> OnUpdate
// every frame while the player uses the feature -> the derived class settles lifeCyclePromise -> the caller
// calls Dispose. A derived feature settles lifeCyclePromise exactly once per run, keeps Load free of visible
// or interactive effects while waitForActivation is set, and releases in Dispose what Load made. A component
// may be entered again after a run; each run has its own promise.
//
// Entering again before the earlier run settled replaces that run: its promise is rejected with
// OperationCanceledException first (before the new Load), so whoever waits on it goes on, and releases what
// is theirs, instead of waiting for ever. A Load or Activate that throws rejects the run's promise with the
// failure (unless the run has settled already) rather than throwing out of Enter.
//
// Every frame while the component is enabled and its object active, promiseTimer moves on by the frame's game
// time and then OnUpdate runs, whether or not a run is in progress: waits on the timer pause while the
// component does not run. Main thread only.
template <class Data, class Result>
class FeatureController : public Engine::Behaviour {
public:
    static constexpr const char* kReplacedMessage = "The feature was entered again before this run ended";

    Engine::Promise<Result> Enter(Data input, bool waitActivation) {
        const Engine::Promise<Result> earlier = lifeCyclePromise;
        const bool replacing = entered_ && earlier.IsPending();
        entered_ = true;
        lifeCyclePromise = Engine::Promise<Result>();
        const Engine::Promise<Result> run = lifeCyclePromise;
        if (replacing) {
            earlier.Reject(Engine::OperationCanceledException(kReplacedMessage));
        }
        data = std::move(input);
        waitForActivation = waitActivation;
        try {
            Load();
            if (!waitForActivation) {
                Activate();
            }
        } catch (...) {
            if (run.IsPending()) {
                run.Reject(std::current_exception());
            }
        }
        return run;
    }

    // Releases the run (what Load made); called by whoever entered the feature once its promise has settled.
    virtual void Dispose() {}
    // Starts the visible, interactive part of the run.
    virtual void Activate() {}

protected:
    // Prepares the run from `data`.
    virtual void Load() = 0;
    // Every frame, after promiseTimer has moved on.
    virtual void OnUpdate() {}

    void Update() override {
        promiseTimer.Update(Engine::Time::deltaTime());
        OnUpdate();
    }

    // The promise of the current run (made by each Enter).
    Engine::Promise<Result> lifeCyclePromise;
    // Waits measured in the game time in which this component runs.
    Engine::PromiseTimer promiseTimer;
    Data data{};
    bool waitForActivation = false;

private:
    bool entered_ = false;
};

}  // namespace Tovu::Managers
