#pragma once

// Test support for the spin balance bar (included only by *_test.cpp files): the bar built by the game's
// builder on a canvas, a spin model, texts with the bar's two lines, the extra-spins channel and a real
// countdown service, with the game's logger captured.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "core/events/GameEventArg.h"
#include "core/testing/TestLogCapture.h"
#include "core/variables/BoolVar.h"
#include "engine/testing/CanvasFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "server/data/UserSpinData.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/SpinConfig.h"
#include "server/timers/CountdownTimerService.h"
#include "server/timers/TimeSpanFormat.h"
#include "slot/spinbutton/SpinsBarBuilder.h"
#include "slot/spinbutton/SpinsController.h"
#include "slot/spinbutton/SpinsView.h"

namespace Tovu::Slot::Testing {

class SpinsBarTest : public Engine::CanvasFixture {
protected:
    static constexpr int kFramesPerSecond = 60;

    SpinsBarTest() {
        wiring.spinConfig = std::make_shared<User::SpinConfig>();
        wiring.isSpinning = std::make_shared<Core::BoolVar>();
        wiring.texts = std::make_shared<Dictionary::DictionaryConfig>();
        EXPECT_TRUE(wiring.texts->LoadFromJson(R"({"items": [{"id": "Slot", "items": [
            {"key": "slot_extra_spins", "value": "+{0} bonus"},
            {"key": "additional_spins_clock", "value": "+{0} in {1}"}]}]})"));
        wiring.extraSpinsEvent = std::make_shared<Core::Events::GameEventArg>();
        wiring.timerService = timers;
        wiring.spinConfig->Updated.Add([this](const User::SpinData&) { ++modelNotices; });
    }

    // A record of `balance` of `max`; with `refillIn`, a refill of `amount` due then and every `interval`.
    static User::SpinData Spins(int balance, int max = 20,
                                std::optional<Timers::TimeSpan> refillIn = std::nullopt, int amount = 1,
                                int interval = 60) {
        User::SpinData spins;
        spins.balance = balance;
        spins.maxBalance = max;
        spins.nextFillAmount = amount;
        spins.fillInterval = interval;
        if (refillIn) {
            spins.nextFillTime = Engine::Time::UtcNow() + *refillIn;
        }
        return spins;
    }

    SpinsController* Build() {
        controller = BuildSpinsBar(canvas->transform(), wiring);
        view = controller->spinsView.Get();
        return controller;
    }
    Engine::Text* BarText() const { return view->spinsText.Get(); }
    Engine::Text* Subtitle() const { return view->spinSubtitleText.Get(); }
    bool SubtitleShown() const { return Subtitle()->gameObject()->activeSelf(); }
    int Percent() const { return view->spinFillPercent->value; }
    void Seconds(int seconds) { h.RunFrames(seconds * kFramesPerSecond); }

    Tovu::Testing::TestLogCapture log;
    std::shared_ptr<Timers::CountdownTimerService> timers = std::make_shared<Timers::CountdownTimerService>();
    SpinsBarWiring wiring;
    SpinsController* controller = nullptr;
    SpinsView* view = nullptr;
    int modelNotices = 0;
};

}  // namespace Tovu::Slot::Testing
