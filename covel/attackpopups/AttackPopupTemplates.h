#pragma once

#include <memory>
#include <string>

#include "core/events/GameEvent.h"
#include "engine/data/TemplateRegistry.h"
#include "server/dictionary/DictionaryConfig.h"

namespace Tovu::Covel {

// The template paths of the attack screen's popups, as the popup table (resources/PopupsTypeToResource.json)
// lists them.
struct AttackPopupPaths {
    static constexpr const char* RegularAttackSummaryPopup = "Popups/RegularAttackSummaryPopup";
    static constexpr const char* SuperAttackSummaryPopup = "Popups/SuperAttackSummaryPopup";
    static constexpr const char* BlockAttackSummaryPopup = "Popups/BlockAttackSummaryPopup";
    static constexpr const char* SuperBlockAttackSummaryPopup = "Popups/SuperBlockAttackSummaryPopup";
    static constexpr const char* AttackListPopup = "Popups/AttackListPopup";
    static constexpr const char* RevengeListPopup = "Popups/RevengeListPopup";
    static constexpr const char* NoTargetsPopup = "Popups/NoTargetsPopup";
    static constexpr const char* TargetProtectedPopup = "Popups/TargetProtectedPopup";
};

// The names of the objects that scripted presses and tests look for in these popups.
struct AttackPopupNames {
    // Every popup's close button; in the summaries the collect button inside the button layout.
    static constexpr const char* CloseButton = "CloseButton";
    // The summaries' brag button.
    static constexpr const char* BragButton = "BragButton";
    static constexpr const char* ButtonLayout = "ButtonLayout";
    static constexpr const char* WinTitle = "WinTitle";
    static constexpr const char* WinAmount = "WinAmount";
    static constexpr const char* BetMultiplier = "BetMultiplier";
    static constexpr const char* BetMultiplierText = "BetMultiplierText";
    static constexpr const char* Content = "Content";
    static constexpr const char* InviteRow = "InviteRow";
    static constexpr const char* Message = "Message";

    // The action button of the row of the player with this uid (the random row's uid is "RANDOM").
    static std::string TargetRowButton(const std::string& uid) { return "TargetRowButton_" + uid; }
};

// The text table's context and keys of the summaries' title ({0}: the target's name) and multiplier badge
// ({0}: the multiplier). Every summary class uses the same keys.
struct AttackPopupTexts {
    static constexpr const char* Context = "Attack";
    static constexpr const char* TitleKey = "attack_summary_title";
    static constexpr const char* MultiplierKey = "attack_summary_multiplier";
    static constexpr const char* TitleFormat = "YOU ATTACKED {0}!";
    static constexpr const char* MultiplierFormat = "x{0}";
};

// What the templates hand to the popups they build.
struct AttackPopupsWiring {
    // Raised by a summary's brag button; the attack screen listens and brags.
    std::shared_ptr<Core::Events::GameEvent> bragEvent;
    // Where the title and multiplier texts come from; null: the authored texts are the formats.
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
};

// Registers the builders of the eight popups under their paths: the four summaries (a panel with a ribbon
// title, the gold amount with a coin, the multiplier badge, a picture per kind, and the collect and brag
// buttons), the target and revenge lists (a scrolling column of rows, each with a picture, name, experience
// and an attack button), and the two notices (a message and an OK button).
void RegisterAttackPopupTemplates(const AttackPopupsWiring& wiring,
                                  Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Covel
