#pragma once

#include <memory>

#include "core/variables/BoolVar.h"
#include "engine/scene/Transform.h"
#include "server/dictionary/DictionaryConfig.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/reels/SlotView.h"

namespace Tovu::Slot {

// What the slot view reads that the game scene hands in.
struct SlotViewSettings {
    // The sound-effects switch the reels' spinning sounds follow; null counts as off.
    std::shared_ptr<Core::BoolVar> sfxOn;
    // The main text table the win text reads its texts from.
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
    // The stop sounds' player; null: the reels take the registered one when they wake.
    std::shared_ptr<Audio::ISoundService> soundService;
};

// The resources the slot view is made from.
struct SlotViewResources {
    static constexpr const char* BaseSymbolTextures = "Reels/BaseSymbolTextures";
    static constexpr const char* SymbolOrder = "Reels/SymbolOrder";
    static constexpr const char* WinTextAnimator = "Reels/WinTextAnimator";
    static constexpr const char* Frame = "Art/Slot/Frame";
    static constexpr const char* StripBlur = "Art/Reels/StripBlur";
    static constexpr const char* SpinningSound = "Sounds/reels_spinning";
    static constexpr const char* ErrorSymbol = "defense";
    // The text-table context of the win text's keys.
    static constexpr const char* WinTextContext = "Slot";
};

// Builds the slot view of the game scene under `parent` (a rectangle on a canvas), centred in it: the frame,
// three reel windows left to right ("Reel0" .. "Reel2"), each a mask that shows exactly one symbol row of its
// strip at rest, the win text below the frame and the win-effect parent over it all. The reels take the base
// symbol textures and the symbol order from the resources, the blurred strip, a looping "reels_spinning"
// audio source and the error symbol "defense". Art that is missing draws as plain colour: the frame as a box,
// a symbol as a plain tile of the strip, the blurred strip as the empty reel window. Returns the view; its
// strips are built by SlotView::Init.
SlotView* BuildSlotView(Engine::Transform* parent, const SlotViewSettings& settings = {});

}  // namespace Tovu::Slot
