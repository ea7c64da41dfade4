#pragma once

// Test support for the spin button (included only by *_test.cpp files): the button built by the game's
// builder on a canvas, its flags and channel, a recording sound service, the slot's side of the request
// channel, and presses on the primary pointer one frame at a time.
#include <gtest/gtest.h>

#include <memory>

#include "core/events/GameEvent.h"
#include "core/ui/LongPressButton.h"
#include "core/variables/BoolVar.h"
#include "engine/device/Input.h"
#include "engine/testing/CanvasFixture.h"
#include "slot/gfx/FlyEffectTestSupport.h"
#include "slot/spinbutton/SpinButtonBuilder.h"
#include "slot/spinbutton/SpinButtonController.h"

namespace Tovu::Slot::Testing {

class SpinButtonTest : public Engine::CanvasFixture {
protected:
    static constexpr int kThresholdFrames = 60;  // one second at 60 frames a second
    static constexpr int kShowFrames = 7;        // just over UI::LongPressButton::kShowDelay

    SpinButtonTest() {
        wiring.requestSpinEvent = std::make_shared<Core::Events::GameEvent>();
        wiring.autoSpin = std::make_shared<Core::BoolVar>();
        wiring.isSpinning = std::make_shared<Core::BoolVar>();
        wiring.autoSpinUnlocked = std::make_shared<Core::BoolVar>(true);
        wiring.soundService = sound;
        // The slot's rule for a request: it starts a spin only while none runs.
        wiring.requestSpinEvent->RegisterListener([this] {
            ++requests;
            if (!wiring.isSpinning->value) {
                ++spins;
                wiring.isSpinning->SetAndNotify(true);
            }
        });
        wiring.autoSpin->Updated.Add([this](bool) { ++autoSpinNotices; });
    }

    // Built, and past the button's first look (it shows itself a tenth of a second after it is made).
    SpinButtonController* Build() {
        controller = BuildSpinButton(canvas->transform(), wiring);
        h.RunFrames(kShowFrames);
        return controller;
    }
    UI::LongPressButton* Button() const { return controller->longPressButton.Get(); }
    Engine::Vec2 Centre() const { return Button()->rectTransform()->WorldRect().center(); }

    void Down() {
        Engine::Input::QueuePointerDown(Centre());
        h.Tick();
    }
    void Up() {
        Engine::Input::QueuePointerUp(Centre());
        h.Tick();
    }
    void Tap() {
        Down();
        Up();
    }
    void Hold(int frames) { h.RunFrames(frames); }
    // The slot's end of a spin: the spinning flag falls (under auto-spin the next spin follows).
    void FinishSpin() { wiring.isSpinning->SetAndNotify(false); }
    void NextAutoSpin() { wiring.isSpinning->SetAndNotify(true); }

    std::shared_ptr<GFX::Testing::RecordingSoundService> sound =
        std::make_shared<GFX::Testing::RecordingSoundService>();
    SpinButtonWiring wiring;
    SpinButtonController* controller = nullptr;
    int requests = 0;
    int spins = 0;
    int autoSpinNotices = 0;
};

}  // namespace Tovu::Slot::Testing
