/*
 * Runs the bar through one loot round: SetData fills in the bet and the wheel and shows the start
 * prompt, StartWheel hides the prompt and spins, StopWheel lands on a segment and then reveals the
 * loot amount. The waits are delayed calls timed to the wheel's animations, not signals from the
 * wheel. They carry the view as their id, so that OnDestroy can cancel them together. Scene parts
 * are checked before use, so a template may lack some of them.
 */
#include "covel/loot/LootBottomBarView.h"

#include <cmath>
#include <random>
#include <string>

#include "covel/loot/LootWheelAnimation.h"
#include "covel/loot/LootWheelDisc.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Covel {

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

// Replaces the first "{0}" only, three characters long: "x{0}" with "5" gives "x5". A format
// without it comes back unchanged.
std::string Format(const std::string& format, const std::string& value) {
    std::string out = format;
    const auto at = out.find("{0}");
    if (at != std::string::npos) {
        out.replace(at, 3, value);
    }
    return out;
}

}  // namespace

// Rounds to the nearest whole percent, halves away from zero: 0.125 gives "13%". Each label is
// rounded alone, so three thirds read 33% each and add up to 99.
std::string LootBottomBarView::SegmentText(float fraction) {
    const long long percent = std::llround(static_cast<double>(fraction) * 100.0);
    return std::to_string(percent) + "%";
}

Engine::Promise<> LootBottomBarView::SetData(int betMulti,
                                             const std::vector<float>& wheelSegmentsPercentages) {
    Show(wheelWinOverlay, false);
    if (betMultiObject) {
        // A multiplier of 1 hides the badge and leaves its old text.
        betMultiObject->SetActive(betMulti > 1);
        if (betMulti > 1) {
            if (Engine::Text* text = betMultiObject->GetComponentInChildren<Engine::Text>(true)) {
                text->set_text(Format(kBetMultiFormat, std::to_string(betMulti)));
            }
        }
    }
    if (wheelDisc && !wheelSegmentsPercentages.empty()) {
        wheelDisc->SetSegments(static_cast<int>(wheelSegmentsPercentages.size()),
                               wheelAnimator ? wheelAnimator->lastIndex : 0);
        // The label list is rebuilt after the disc is cut anew, so it matches the disc's current
        // labels.
        wheelSegments.clear();
        for (Engine::Text* label : wheelDisc->labels()) {
            wheelSegments.emplace_back(label);
        }
    }
    // A template with more segment texts than the wheel has fractions leaves the extra ones empty.
    for (std::size_t i = 0; i < wheelSegments.size(); ++i) {
        // A label that is gone is skipped, and fractions beyond the last label are not shown.
        if (Engine::Text* text = wheelSegments[i].Get()) {
            text->set_text(i < wheelSegmentsPercentages.size() ? SegmentText(wheelSegmentsPercentages[i])
                                                               : std::string());
        }
    }
    Show(lootAmountContainer, false);
    Show(pressToStart, true);
    return Engine::Promise<>::Resolved();
}

Engine::Promise<> LootBottomBarView::StartWheel() {
    Show(pressToStart, false);
    // Used without an animator, so the promise still resolves after a plausible wait.
    float seconds = 0.633f;
    if (wheelAnimator) {
        wheelAnimator->StartWheel();
        seconds = wheelAnimator->startWheelAnimationTime;
    }
    Engine::Promise<> started;
    Engine::Tweens::DelayedCall(seconds, [started] { started.Resolve(); }).SetId(this);
    return started;
}

Engine::Promise<> LootBottomBarView::StopWheel(int winIndex, bool /*immediately*/) {
    float seconds = 1.383f;
    if (wheelAnimator) {
        wheelAnimator->StopWheel(winIndex);
        seconds = wheelAnimator->endWheelAnimationTime;
    }
    Engine::Promise<> stopped;
    Engine::Ref<LootBottomBarView> self(this);
    Engine::Tweens::DelayedCall(seconds, [self, stopped] {
        // The view is checked when the delay ends, not when it is set; the promise resolves either
        // way.
        if (self) {
            Show(self->lootAmountContainer, true);
        }
        stopped.Resolve();
    }).SetId(this);
    return stopped;
}

Engine::Promise<> LootBottomBarView::ResetWheel() {
    Show(wheelWinOverlay, false);
    return Engine::Promise<>::Resolved();
}

void LootBottomBarView::OnError() {
    const int count = SegmentCount();
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive: 8 segments give 0 to 7, and no segments give 0, which keeps the
    // range valid.
    std::uniform_int_distribution<int> pick(0, count > 0 ? count - 1 : 0);
    StopWheel(pick(random), true);
    ResetWheel();
}

void LootBottomBarView::UpdateLootSum(std::int64_t win) {
    if (lootSum) {
        // The win is added to the sum, not set as the total: 500 and a win of 200 count to 700.
        lootSum->Animate(lootSum->Value() + win);
    }
}

int LootBottomBarView::SegmentCount() const {
    // The disc's own count comes first; without a disc the template's labels are counted.
    if (wheelDisc) {
        return wheelDisc->segmentCount();
    }
    return static_cast<int>(wheelSegments.size());
}

void LootBottomBarView::OnDestroy() {
    // The delayed resolutions die with the view; whoever waits on them is going away with the screen.
    Engine::Tweens::Kill(this);
}

}  // namespace Tovu::Covel
