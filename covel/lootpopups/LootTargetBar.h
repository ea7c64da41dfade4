#pragma once

#include <cstdint>
#include <string>

#include "core/images/RemoteImageView.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {

// The bar at the top of the loot screen: the raided player's picture, a title naming them and the gold at
// stake.
class LootTargetBar : public Engine::Behaviour {
public:
    // ---- Set by the template builder.
    Engine::Ref<Core::UI::RemoteImageView> profileImage;
    // Carries a DictionaryTextItem whose value is a format with {0}, the name; without a value the text the
    // template authored is the format.
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> lootAmountText;

    // Loads the picture from its address, writes the title with the name in upper case (the same on every
    // device, whatever its language) and the amount with the formatting culture's digit groups
    // ("1,234,567").
    void SetData(const std::string& profileImageUrl, const std::string& displayName, std::int64_t lootAmount);

protected:
    void Awake() override;

private:
    std::string titleFormat_;
};

}  // namespace Tovu::Covel
