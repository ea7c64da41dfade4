/*
 * Turns a spin record into what the bar shows: the fill percent, the balance text and a subtitle
 * that depends on how balance and maximum compare. The last record is kept so that a rise in
 * balance can be told from a first showing. Countdown refreshes arrive separately and rewrite just
 * the subtitle. Extra-spins announcements come in two calls, one for the text and one for the
 * animation.
 */
#include "slot/spinbutton/SpinsView.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/views/CompositeFormat.h"
#include "core/views/NumberRunner.h"
#include "engine/time/Time.h"
#include "server/dictionary/DictionaryExtensions.h"
#include "server/timers/TimeSpanFormat.h"

namespace Tovu::Slot {

namespace DictionaryExtensions = Dictionary::DictionaryExtensions;

namespace {

// balance / maximum x 100, truncated toward zero, in whole numbers: the same as the floating-point quotient
// without its rounding (29 of 100 is 29, not 28). No maximum: 0.
int FillPercent(const User::SpinData& spins) {
    // Keeps the division below from dividing by zero.
    if (spins.maxBalance <= 0) {
        return 0;
    }
    // Widened before multiplying, since a balance above about 21 million times 100 would overflow
    // 32 bits. 12 of 20 gives 1200 / 20 = 60; 25 of 20 gives 125, as nothing here caps it at 100.
    const std::int64_t percent = static_cast<std::int64_t>(spins.balance) * 100 / spins.maxBalance;
    return static_cast<int>(
        std::clamp<std::int64_t>(percent, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void SpinsView::Awake() {
    // A record that was set before waking has already decided whether the subtitle shows, so it is
    // left alone.
    if (!cachedSpinData) {
        ShowSubtitle(false);
    }
    UpdateCurve();
}

void SpinsView::OnEnable() {
    UpdateCurve();
}

void SpinsView::SetSpinsData(const User::SpinData& spinData) {
    // Compares with the previous record, so it must run before the cache is overwritten. 12 to 14
    // of 20 plays the trigger; 19 to 20 does not, nor does the first record.
    if (cachedSpinData && cachedSpinData->balance < spinData.balance &&
        spinData.balance < spinData.maxBalance) {
        PlayTrigger(trigger);
    }
    cachedSpinData = spinData;
    SetSpinsBar(spinData);
    SetSpinSubtitle(spinData);
}

void SpinsView::SetSpinsBar(const User::SpinData& spins) {
    if (spinFillPercent) {
        spinFillPercent->SetValue(FillPercent(spins));
    }
    if (Engine::Text* text = spinsText.Get()) {
        // The text stops at the maximum: 25 of 20 reads 20/20, and the subtitle carries the other
        // 5.
        const std::int32_t shown = std::min(spins.balance, spins.maxBalance);
        text->set_text(Core::TryFormatComposite(
            kBarFormat, {Core::FormatArgument::Of(shown), Core::FormatArgument::Of(spins.maxBalance)}));
    }
}

void SpinsView::SetSpinSubtitle(const User::SpinData& spins) {
    if (spins.balance == spins.maxBalance) {
        ShowSubtitle(false);
        return;
    }
    if (spins.balance > spins.maxBalance) {
        ShowSubtitle(true);
        Engine::Text* subtitle = spinSubtitleText.Get();
        auto* runner =
            subtitle != nullptr ? subtitle->gameObject()->GetComponent<UI::NumberRunner>() : nullptr;
        if (runner == nullptr) {
            return;
        }
        // Looked up on each call; when the key is missing the runner keeps the format it has.
        if (dictionaryConfig) {
            if (auto format = dictionaryConfig->GetValue(kExtraSpinsContext, kExtraSpinsKey)) {
                runner->format = *format;
            }
        }
        runner->Animate(static_cast<std::int64_t>(spins.balance) - spins.maxBalance);
        return;
    }
    if (spins.nextFillTime) {
        ShowSubtitle(true);
        UpdateCountdown(spins);
    } else {
        ShowSubtitle(false);
    }
}

void SpinsView::UpdateCountdown(const User::SpinData& spins) {
    if (!spins.nextFillTime) {
        return;
    }
    if (Engine::Text* subtitle = spinSubtitleText.Get()) {
        // A refill time already passed shows 00:00 until the refill lands, not the time since.
        const Timers::TimeSpan left =
            std::max(*spins.nextFillTime - Engine::Time::UtcNow(), Timers::TimeSpan{});
        // The key selects the line that the next call fills: "+{0} in {1}" with 2 spins and 2.5 s
        // left becomes "+2 in 00:02".
        DictionaryExtensions::UpdateDictionaryKey(*subtitle, kCountdownKey);
        DictionaryExtensions::FormatDictionaryText(*subtitle, spins.nextFillAmount,
                                                   Timers::FormatTimeSpan(left, kTimeLeftFormat));
    }
    // The text has just changed, so the bend is applied again.
    UpdateCurve();
}

void SpinsView::UpdateCurve() {
    if (Core::UI::CurveText* curve = spinSubtitleCurveText.Get()) {
        curve->ApplyTextCurve(true);
    }
}

void SpinsView::OnShieldExtraSpins(const std::string& message) {
    Engine::GameObject* object = extraSpins.Get();
    if (object == nullptr) {
        return;
    }
    // The true includes inactive objects: the announcement is normally still hidden when its text
    // is set.
    if (auto* text = object->GetComponentInChildren<Engine::Text>(true)) {
        text->set_text(message);
    }
    object->SetActive(true);
}

void SpinsView::OnExtraSpins(const std::string& /*message*/) {
    PlayTrigger(extraSpinsTrigger);
}

void SpinsView::ShowSubtitle(bool show) {
    if (Engine::Text* subtitle = spinSubtitleText.Get()) {
        subtitle->gameObject()->SetActive(show);
    }
}

void SpinsView::PlayTrigger(const std::string& name) {
    Engine::Animator* a = animator.Get();
    // A trigger that comes before the animator is ready is dropped, not kept for later.
    if (a == nullptr || !a->isInitialized() || name.empty()) {
        return;
    }
    a->SetTrigger(name);
}

}  // namespace Tovu::Slot
