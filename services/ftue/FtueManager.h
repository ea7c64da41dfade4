#pragma once

#include <string>

namespace Tovu::Ftue {

// The stored states of the first-time tutorial.
struct FtueStates {
    static constexpr const char* None = "none";
    static constexpr const char* Started = "started";
    static constexpr const char* Complete = "complete";
};

// The first-time tutorial's state and one-time tip flags, kept in stored settings and readable from anywhere
// (start-up, lifecycle and the slot screen ask before the tutorial's own component exists). A flag counts as
// seen only when its stored value is exactly 1; setting one stores 1 or 0. The tutorial run itself lives in
// the game scene's tutorial component.
class FtueManager {
public:
    static constexpr const char* FtueStateKey = "ftue_state";
    static constexpr const char* FastBuildKey = "ftue_fast_build";
    static constexpr const char* AutoSpinKey = "ftue_auto_spin";
    static constexpr const char* MultiBetKey = "ftue_multi_bet";
    static constexpr const char* DailyIncomeKey = "ftue_daily_income";

    // "none" when nothing is stored.
    static std::string FtueState();
    static void SetFtueState(const std::string& state);
    static bool IsFtueComplete();

    static bool DidSeeFastBuild();
    static void SetDidSeeFastBuild(bool seen);
    static bool DidSeeAutoSpin();
    static void SetDidSeeAutoSpin(bool seen);
    static bool DidSeeMultiBet();
    static void SetDidSeeMultiBet(bool seen);
    static bool DidSeeDailyIncome();
    static void SetDidSeeDailyIncome(bool seen);
};

}  // namespace Tovu::Ftue
