#pragma once

#include <memory>

#include "core/events/GameEvent.h"
#include "covel/lootpopups/LootTargetBar.h"
#include "covel/lootpopups/SuperLootCharacter.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "server/dictionary/DictionaryConfig.h"

namespace Tovu::Covel {

// The template paths of the loot summary popups, as the popup table (resources/PopupsTypeToResource.json)
// lists them.
struct LootPopupPaths {
    static constexpr const char* RegularLootSummaryPopup = "Popups/RegularLootSummaryPopup";
    static constexpr const char* PerfectLootSummaryPopup = "Popups/PerfectLootSummaryPopup";
    static constexpr const char* SuperLootSummaryPopup = "Popups/SuperLootSummaryPopup";
    static constexpr const char* BlockLootSummaryPopup = "Popups/BlockLootSummaryPopup";
};

// The names of the objects that scripted presses and tests look for in the loot popups and views.
struct LootPopupNames {
    // The collect button, inside the popup's button layout.
    static constexpr const char* CloseButton = "CloseButton";
    static constexpr const char* BragButton = "BragButton";
    static constexpr const char* ButtonLayout = "ButtonLayout";
    static constexpr const char* WinAmount = "WinAmount";
    static constexpr const char* FromLootText = "FromLootText";
    static constexpr const char* MultiplierBadge = "MultiplierBadge";
    static constexpr const char* MultiplierText = "MultiplierText";
    static constexpr const char* LootTargetBar = "LootTargetBar";
    static constexpr const char* TargetTitle = "TargetTitle";
    static constexpr const char* TargetLootAmount = "TargetLootAmount";
    static constexpr const char* TargetProfileImage = "TargetProfileImage";
    static constexpr const char* SuperLootCharacter = "SuperLootCharacter";
};

// The text table items the loot popups and views read (context kContext); their values are formats with {0}.
struct LootTextKeys {
    static constexpr const char* kContext = "CovelAndMap";
    static constexpr const char* LootSummaryFrom = "loot_summary_from";
    static constexpr const char* LootSummaryMultiplier = "loot_summary_multiplier";
    static constexpr const char* LootTargetTitle = "loot_target_title";
};

// What the loot popups are wired to.
struct LootPopupsWiring {
    // Raised by the brag button; the loot screen listens and brags. Null: the button only shows.
    std::shared_ptr<Core::Events::GameEvent> bragEvent;
    // The text table; null (tests) leaves the authored texts, which are the formats.
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
};

// Registers the builders of the four loot summary popups under their paths. Each builds a root that fills
// the parent and blocks the pointer, a content that pops in and shrinks away on the popup's "close" trigger,
// a framed panel with its ribbon title, the variant's picture, the gold amount with coins, the multiplier
// badge (hidden as authored), the "from" text and a button layout with the collect and brag buttons.
void RegisterLootPopupTemplates(const LootPopupsWiring& wiring,
                                Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

// Builds the target bar for the top of a 540 x 960 screen (540 x 120) under the parent, hanging from the
// parent's top edge: the round profile picture, the title naming the raided player and the gold at stake with
// a coin.
LootTargetBar* BuildLootTargetBar(Engine::Transform* parent,
                                  std::shared_ptr<Dictionary::DictionaryConfig> texts);

// Builds the looter pet of the super loot screen under the parent (inside a holder object of its own, which
// Hide hides), with an animator that has the "pull_coins" trigger.
SuperLootCharacter* BuildSuperLootCharacter(Engine::Transform* parent);

}  // namespace Tovu::Covel
