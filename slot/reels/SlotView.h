#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/SpinResult.h"
#include "slot/anticipation/SlotAnticipationData.h"
#include "slot/effects/CoinsFountainEffect.h"
#include "slot/reels/ReelSymbolTextures.h"
#include "slot/reels/SlotReelView.h"
#include "slot/reels/SlotWinText.h"

namespace Tovu::Slot {

// The slot machine's reels and win text: it builds the reel strips, starts the reels one after another,
// stops them in order on the server's symbols (slowing the last reel down while the middle one stops, as the
// spin's anticipation data says) and shows the win text. The start and stop sequences run as routines on the
// view, so deactivating the view stops them. The slot controller and the tutorial call it. Main thread only.
class SlotView : public Engine::Behaviour {
public:
    // The pause between the starts of two reels, also after the last one.
    static constexpr float DelayBetweenReelsSec = 0.1f;
    // The reel that slows down while the one before it stops.
    static constexpr std::size_t kLastReel = 2;

    // ---- Set by the scene.
    // The reels, left to right.
    std::vector<Engine::Ref<SlotReelView>> slotReelViews;
    // The coin fountains of gold wins; none: gold wins show no fountain.
    Engine::Ref<CoinsFountainEffect> coinsFountainEffect;
    // Where the win effects are made (animationParent).
    Engine::Ref<Engine::Transform> spinWinEffectParent;
    // The regular symbols of the strip.
    std::shared_ptr<ReelSymbolTextures> baseSymbolTextures;
    // Found among the view's children when it wakes.
    Engine::Ref<SlotWinText> winText;

    // Raised by the win effects to show (true) or hide (false) the slot's dark mask.
    Engine::Event<bool> ToggleEffectMask;

    // Builds the strips from the base symbols alone.
    void Init();
    // Builds the strips from the base symbols followed by `extraSymbols`, unless that is the texture list
    // they were last built from. The first build puts every reel at a random symbol; later ones keep the
    // reels where they are. A missing texture takes its place in the strip as a plain tile.
    void UpdateReelsSymbols(const std::vector<std::shared_ptr<Engine::Texture2D>>& extraSymbols);
    void SetIconsPositionRandomly();
    // Reel i shows the result's symbol i at once.
    void SetReelsSymbols(const SpinResult& result);
    // Asks the win text to clear itself after its delay and starts StartSpin on the view.
    void Spin();
    // Routine: starts the reels one after another, DelayBetweenReelsSec apart, and waits that long after the
    // last one too.
    Engine::Routine StartSpin();
    // Routine: rebuilds the strips when the texture list changed, hands out the stop settings, then stops the
    // reels strictly one after another on `reels` (reel i on reels[i]); the last reel starts its slow-down
    // when the second reel's stop begins. A missing symbol name counts as one the order lacks. Null or short
    // anticipation data leaves the reels it does not cover with plain stop settings.
    Engine::Routine StopSpin(std::vector<std::string> reels,
                             std::shared_ptr<Anticipation::SlotAnticipationData> anticipation,
                             std::vector<std::shared_ptr<Engine::Texture2D>> extraSymbols);
    // Reel i takes the stop settings of entry i of currentAnticipationData.
    void PassAnticipation();
    // Stops every routine of the view; every reel stops at once on its error symbol.
    void OnError();
    void UpdateWinText(const std::vector<Rewards::ClaimedReward>& rewards);
    void UpdateWinText(const std::string& text);
    // Routine: the win effect of a result type, ended when the effect has settled (landed or failed):
    // "gold" and "big_gold" a medium and a big coin fountain (not waited for); "spins" the spins flight
    // ("+<quantity>") under the mask and the "Spins" highlight; "attack" and "loot" the flight to their
    // meter under the mask and their highlight, both left for the slot controller to end; "defense" the
    // flight to the defender's meter; any other type a small fountain for a gold reward above 0.
    Engine::Routine ShowSfxRoutine(std::string spinResultType, std::optional<Rewards::ClaimedReward> reward);
    Engine::Transform* animationParent() const { return spinWinEffectParent.Get(); }

    // ---- State.
    const std::shared_ptr<Anticipation::SlotAnticipationData>& currentAnticipationData() const {
        return currentAnticipationData_;
    }
    // The textures the strips were last built from, in strip order.
    const std::vector<std::shared_ptr<Engine::Texture2D>>& currentReelSymbols() const {
        return currentReelSymbols_;
    }

protected:
    void Awake() override;

private:
    std::shared_ptr<Anticipation::SlotAnticipationData> currentAnticipationData_;
    std::vector<std::shared_ptr<Engine::Texture2D>> currentReelSymbols_;
    std::vector<std::shared_ptr<Engine::Texture2D>> tempSymbols_;
};

}  // namespace Tovu::Slot
