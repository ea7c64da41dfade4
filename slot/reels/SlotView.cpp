/*
 * Joins the symbol textures into one strip shared by the reels, runs the start and stop sequences
 * over those reels, and plays the effect that belongs to a spin's result. Symbol names and stop
 * settings are matched to slotReelViews by index, so the order of that vector decides which reel
 * gets what. StopSpin brings the strip up to date, hands out the settings and only then stops
 * reels, because a reel must have both before its stop begins. The sequences are coroutines that
 * suspend between reels; OnError cancels those running on the view before it touches the reels.
 */
#include "slot/reels/SlotView.h"

#include <algorithm>
#include <utility>

#include "core/images/TextureUtils.h"
#include "core/logger/TovuLogger.h"
#include "core/ui/HighlightCanvas.h"
#include "server/data/RewardTypes.h"
#include "server/messages/SpinResultType.h"
#include "slot/gfx/AnimatedGFXData.h"
#include "slot/gfx/AnimatedView.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/HighlightId.h"

namespace Tovu::Slot {

using Core::Logger::TovuLogger;

namespace {

// What a strip shows in place of a symbol texture that is missing: a plain tile one symbol high and as wide
// as the strip's other symbols.
std::shared_ptr<Engine::Texture2D> PlainTile(int width) {
    // The height must equal the reels' symbol height, since a strip is divided evenly by its
    // symbol count; a tile of another height would shift the rows below it.
    const int height = static_cast<int>(SlotReelView::SymbolHeight);
    auto tile = std::make_shared<Engine::Texture2D>(width, height);
    const Engine::Color grey(0.5f, 0.5f, 0.5f, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            tile->SetPixel(x, y, grey);
        }
    }
    return tile;
}

}  // namespace

void SlotView::Awake() {
    // A win text that is already set is kept. If no child has one either, the reference stays
    // empty and the calls that use it do nothing.
    if (!winText) {
        winText = Engine::Ref<SlotWinText>(GetComponentInChildren<SlotWinText>(/*includeInactive=*/true));
    }
}

// ---- Strips and placement.

void SlotView::Init() {
    // Calling this again with unchanged base textures leaves the strips alone, because the list
    // then equals the one last built.
    UpdateReelsSymbols({});
}

void SlotView::UpdateReelsSymbols(const std::vector<std::shared_ptr<Engine::Texture2D>>& extraSymbols) {
    tempSymbols_.clear();
    if (baseSymbolTextures) {
        tempSymbols_ = baseSymbolTextures->textures;
    }
    if (!extraSymbols.empty()) {
        TovuLogger::Log("Getting extra symbols : " + std::to_string(extraSymbols.size()));
        tempSymbols_.insert(tempSymbols_.end(), extraSymbols.begin(), extraSymbols.end());
    }
    // Compares pointers, not pixels: a new texture object with the same picture causes a rebuild,
    // while repainting an existing one does not. Two empty lists are equal as well, so with no
    // textures at all the reels are never handed a strip.
    if (tempSymbols_ == currentReelSymbols_) {
        return;
    }

    // Gaps are filled in a copy, so tempSymbols_ keeps its nulls. Otherwise the fresh plain tile
    // would make the next comparison differ and rebuild the strip each time.
    std::vector<std::shared_ptr<Engine::Texture2D>> tiles = tempSymbols_;
    const auto present = std::find_if(tiles.begin(), tiles.end(), [](const auto& t) { return t != nullptr; });
    // The first texture present sets the width of the plain tiles; when all are missing the tile
    // is a square of the symbol height.
    const int width =
        present != tiles.end() ? (*present)->width() : static_cast<int>(SlotReelView::SymbolHeight);
    std::shared_ptr<Engine::Texture2D> plain;
    for (auto& tile : tiles) {
        if (!tile) {
            // One plain tile, made at the first gap, serves all the gaps of this build.
            if (!plain) {
                plain = PlainTile(width);
            }
            tile = plain;
        }
    }
    // Null (with the helper's error line) when the textures cannot be stacked; the reels then keep the
    // strip's size and show nothing on it.
    std::shared_ptr<Engine::Texture2D> strip =
        tiles.empty() ? nullptr : Core::Utils::TextureUtils::CombineToVerticalStrip(tiles);
    // The count includes missing textures, so a symbol's index in the list stays its row in the
    // strip.
    const int count = static_cast<int>(tempSymbols_.size());
    for (const auto& reel : slotReelViews) {
        if (SlotReelView* r = reel.Get()) {
            r->SetSymbolTextures(strip, count);
        }
    }
    // Must be read before the assignment below: an empty previous list is what marks a first
    // build, and later builds must not throw the reels to random places.
    if (currentReelSymbols_.empty()) {
        SetIconsPositionRandomly();
    }
    currentReelSymbols_ = tempSymbols_;
}

void SlotView::SetIconsPositionRandomly() {
    for (const auto& reel : slotReelViews) {
        if (SlotReelView* r = reel.Get()) {
            r->SetIconsPositionRandomly();
        }
    }
}

void SlotView::SetReelsSymbols(const SpinResult& result) {
    if (!result.reels) {
        return;
    }
    const std::vector<std::string>& symbols = *result.reels;
    // The shorter list ends the loop: two symbols for three reels leave the third showing what it
    // had.
    for (std::size_t i = 0; i < slotReelViews.size() && i < symbols.size(); ++i) {
        if (SlotReelView* r = slotReelViews[i].Get()) {
            r->SetReelSymbol(symbols[i]);
        }
    }
}

// ---- Spinning.

void SlotView::Spin() {
    if (SlotWinText* text = winText.Get()) {
        text->Clear(false);
    }
    // Started on the view itself, so that StopAllRoutines in OnError also ends a start sequence
    // that is still running.
    StartRoutine(StartSpin());
}

Engine::Routine SlotView::StartSpin() {
    for (std::size_t i = 0; i < slotReelViews.size(); ++i) {
        if (SlotReelView* reel = slotReelViews[i].Get()) {
            reel->StartReelAnimation();
            reel->StartReelSound(i == kLastReel);
        }
        // The wait lies outside the null check, so an absent reel still takes its turn. With three
        // reels the starts fall at about 0, 0.1 and 0.2 seconds and the routine ends at about 0.3.
        co_await Engine::WaitForSeconds(DelayBetweenReelsSec);
    }
}

// The parameters are taken by value because the coroutine outlives the caller's statement;
// references could dangle after the first suspension.
Engine::Routine SlotView::StopSpin(std::vector<std::string> reels,
                                   std::shared_ptr<Anticipation::SlotAnticipationData> anticipation,
                                   std::vector<std::shared_ptr<Engine::Texture2D>> extraSymbols) {
    UpdateReelsSymbols(extraSymbols);
    currentAnticipationData_ = std::move(anticipation);
    PassAnticipation();
    for (std::size_t i = 0; i < slotReelViews.size(); ++i) {
        // Placed ahead of the null check below, so the last reel begins to slow down even when the
        // middle one is absent. With fewer than three reels the step is skipped.
        if (i == 1 && kLastReel < slotReelViews.size()) {
            if (SlotReelView* last = slotReelViews[kLastReel].Get()) {
                last->StartScalingTime();
            }
        }
        SlotReelView* reel = slotReelViews[i].Get();
        if (reel == nullptr) {
            continue;
        }
        // A result without a symbol for this reel stops it like a name the order lacks. (Named first: a
        // temporary chosen by ?: inside a co_await expression is destroyed twice by GCC 12.)
        std::string symbol;
        if (i < reels.size()) {
            symbol = reels[i];
        }
        // Waiting here is what keeps the stops in order: reel i + 1 is not asked to stop until
        // reel i has finished.
        co_await reel->StopSpinReel(std::move(symbol));
    }
}

void SlotView::PassAnticipation() {
    // The conditional yields a temporary vector, which the const reference keeps alive until the
    // function returns.
    const auto& configs = currentAnticipationData_ ? currentAnticipationData_->reelsAnticiptionConfigs
                                                   : std::vector<std::shared_ptr<ReelsAnticipationConfig>>();
    for (std::size_t i = 0; i < slotReelViews.size(); ++i) {
        if (SlotReelView* reel = slotReelViews[i].Get()) {
            const bool covered = i < configs.size() && configs[i];
            // Uncovered reels are given default settings instead of being skipped, or they would
            // keep those of an earlier spin.
            reel->SetAnticipation(covered ? configs[i]->data : ReelAnticipationData{});
        }
    }
}

void SlotView::OnError() {
    // Comes first, so that no suspended sequence can resume and start or stop a reel that already
    // shows its error symbol.
    StopAllRoutines();
    for (const auto& reel : slotReelViews) {
        if (SlotReelView* r = reel.Get()) {
            r->OnError();
        }
    }
}

// ---- Win text.

void SlotView::UpdateWinText(const std::vector<Rewards::ClaimedReward>& rewards) {
    if (SlotWinText* text = winText.Get()) {
        text->UpdateWinText(rewards);
    }
}

void SlotView::UpdateWinText(const std::string& text) {
    if (SlotWinText* label = winText.Get()) {
        label->UpdateWinText(text);
    }
}

namespace {

// Flies `flight`, the routine waiting until it has settled either way. The flight is taken by value so
// that no temporary of the caller's expression lives across the suspension.
Engine::Routine Fly(GFX::AnimatedGFXData flight) {
    co_await GFX::AnimatedView::CreateAndAnimate(flight);
}

}  // namespace

Engine::Routine SlotView::ShowSfxRoutine(std::string spinResultType,
                                         std::optional<Rewards::ClaimedReward> reward) {
    GFX::AnimatedGFXData flight =
        GFX::AnimatedGFXData::Create().From(spinWinEffectParent.Get()).SetDestroyOnComplete(true);
    CoinsFountainEffect* fountain = coinsFountainEffect.Get();
    // The result type decides before the reward does: a gold result plays the medium fountain
    // whatever the quantity, and does not fall through to the small one when there is no fountain.
    if (spinResultType == SpinResultType::Gold) {
        if (fountain != nullptr) {
            fountain->Show(CoinsFountainEffect::Type::Medium);
        }
    } else if (spinResultType == SpinResultType::BigGold) {
        if (fountain != nullptr) {
            fountain->Show(CoinsFountainEffect::Type::Big);
        }
    } else if (spinResultType == SpinResultType::Spins) {
        // Without a reward the quantity is 0 and the flight carries "+0"; a reward of 3 gives
        // "+3".
        const std::int64_t quantity = reward && reward->reward ? reward->reward->quantity : 0;
        ToggleEffectMask.Raise(true);
        UI::HighlightCanvas::Highlight({GFX::HighlightId::Spins});
        co_await Fly(
            flight.To(GFX::CollectType::Spins).ExtraData(std::string("+") + std::to_string(quantity)));
        // Runs only once the flight has settled, and undoes the two steps above in reverse order,
        // the highlight first and then the mask.
        UI::HighlightCanvas::Restore({GFX::HighlightId::Spins});
        ToggleEffectMask.Raise(false);
    } else if (spinResultType == SpinResultType::Attack) {
        ToggleEffectMask.Raise(true);
        UI::HighlightCanvas::Highlight({GFX::HighlightId::Attacker});
        co_await Fly(flight.To(GFX::CollectType::AttackerBar));
    } else if (spinResultType == SpinResultType::Loot) {
        ToggleEffectMask.Raise(true);
        UI::HighlightCanvas::Highlight({GFX::HighlightId::Looter});
        co_await Fly(flight.To(GFX::CollectType::LooterBar));
    } else if (spinResultType == SpinResultType::Defense) {
        co_await Fly(flight.To(GFX::CollectType::DefenderBar));
    } else if (reward && reward->reward && reward->reward->type == Rewards::RewardTypes::Gold &&
               reward->reward->quantity > 0 && fountain != nullptr) {
        fountain->Show(CoinsFountainEffect::Type::Small);
    }
}

}  // namespace Tovu::Slot
