/*
 * Keeps the tutorial's state text and four tip flags in stored preferences. Nothing is cached in
 * memory, so every getter reads the preferences again. The flag accessors share two helpers, which
 * hold the stored form of a flag in one place.
 */
#include "services/ftue/FtueManager.h"

#include "engine/device/Prefs.h"

namespace Tovu::Ftue {

namespace {

bool IsSeen(const char* key) {
    // The default of 0 makes a key that was never stored read as not seen.
    return Engine::Prefs::GetInt(key, 0) == 1;
}
void SetSeen(const char* key, bool seen) {
    Engine::Prefs::SetInt(key, seen ? 1 : 0);
}

}  // namespace

std::string FtueManager::FtueState() {
    return Engine::Prefs::GetString(FtueStateKey, FtueStates::None);
}
void FtueManager::SetFtueState(const std::string& state) {
    // The text is stored without a check against FtueStates, and only the exact text "complete"
    // makes IsFtueComplete true.
    Engine::Prefs::SetString(FtueStateKey, state);
}
bool FtueManager::IsFtueComplete() {
    return FtueState() == FtueStates::Complete;
}

bool FtueManager::DidSeeFastBuild() {
    return IsSeen(FastBuildKey);
}
void FtueManager::SetDidSeeFastBuild(bool seen) {
    SetSeen(FastBuildKey, seen);
}
bool FtueManager::DidSeeAutoSpin() {
    return IsSeen(AutoSpinKey);
}
void FtueManager::SetDidSeeAutoSpin(bool seen) {
    SetSeen(AutoSpinKey, seen);
}
bool FtueManager::DidSeeMultiBet() {
    return IsSeen(MultiBetKey);
}
void FtueManager::SetDidSeeMultiBet(bool seen) {
    SetSeen(MultiBetKey, seen);
}
bool FtueManager::DidSeeDailyIncome() {
    return IsSeen(DailyIncomeKey);
}
void FtueManager::SetDidSeeDailyIncome(bool seen) {
    SetSeen(DailyIncomeKey, seen);
}

}  // namespace Tovu::Ftue
