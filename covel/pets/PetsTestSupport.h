/*
 * Builds the real meters on a canvas for tests, with models the test can change and a sound
 * service that records what was played. A test fills the models with Progress, calls Build, and
 * then starts routines with RunOnMeters while it runs the harness. The models and the view share
 * the same objects, so a value set after Build is visible to the meters.
 */
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/variables/IntVar.h"
#include "covel/pets/PetsViewBuilder.h"
#include "engine/async/Routine.h"
#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/IsoTime.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "server/models/PetProgressModel.h"
#include "server/timers/CountdownTimerService.h"
#include "slot/interfaces/RecordingSoundService.h"

namespace Tovu::Covel::Testing {

using namespace std::chrono_literals;

using RecordingSounds = Audio::Testing::RecordingSoundService;

// A meter's progress; a super end date `superIn` from now (negative: passed; zero: none).
inline Data::PetProgressData Progress(int current, int max, std::chrono::seconds superIn = 0s, int excess = 0,
                                      std::optional<int> nextMax = std::nullopt) {
    // With the defaults there is no end date, no excess and no next maximum, which leaves a plain
    // meter.
    Data::PetProgressData data;
    data.currentProgress = current;
    data.maxProgress = max;
    data.excessProgress = excess;
    data.nextMaxProgress = nextMax;
    // Zero means no date at all, so a super mode ending exactly now cannot be expressed. Use a
    // negative value for one that has run out.
    if (superIn != 0s) {
        data.superEndDate = Engine::FormatIsoUtcMillis(Engine::Time::UtcNow() + superIn);
    }
    return data;
}

// The slot screen's meters on a canvas, with their models, a countdown service and recorded sounds.
class PetsFixture {
public:
    PetsFixture() {
        h.scene();
        // With a bet of 1 a meter anticipates only when it is one step short of full, so tests
        // with other values start idle.
        betMultiplier->value = 1;
        wiring.attacker = attacker;
        wiring.looter = looter;
        wiring.defender = defender;
        wiring.betMultiplier = betMultiplier;
        wiring.timerService = timers;
        wiring.soundService = sounds;
    }

    PetsView* Build() {
        Engine::Transform* screen = Engine::UiFactory::CreateCanvas("SlotScreen")->transform();
        pets = BuildPetsView(screen, wiring);
        return pets;
    }

    // Runs the routine on the meters' object; `done` turns true when it ends.
    void RunOnMeters(Engine::Routine routine) {
        // Reset before the start, because a routine with nothing to wait for finishes inside
        // StartRoutine and would have its result overwritten.
        done = false;
        pets->StartRoutine(Watch(std::move(routine)));
    }

    // Declared first so that the engine exists before the other members and is destroyed after
    // them.
    Engine::EngineHarness h;
    std::shared_ptr<User::PetProgressModel> attacker = std::make_shared<User::PetProgressModel>();
    std::shared_ptr<User::PetProgressModel> looter = std::make_shared<User::PetProgressModel>();
    std::shared_ptr<User::PetProgressModel> defender = std::make_shared<User::PetProgressModel>();
    std::shared_ptr<Core::IntVar> betMultiplier = std::make_shared<Core::IntVar>();
    std::shared_ptr<Timers::CountdownTimerService> timers = std::make_shared<Timers::CountdownTimerService>();
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    PetsWiring wiring;
    PetsView* pets = nullptr;
    bool done = false;

private:
    // Takes the routine by value so that it lives in this coroutine's frame for as long as it is
    // awaited.
    Engine::Routine Watch(Engine::Routine routine) {
        co_await std::move(routine);
        done = true;
    }
};

}  // namespace Tovu::Covel::Testing
