#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {

// The bar over the attacked covel: the target's picture, "ATTACK <name>!" and the spin's bet multiplier.
class AttackTopBar : public Engine::Behaviour {
public:
    // The text table item of the name line ({0}: the name), on the name text's DictionaryTextItem.
    static constexpr const char* kTextContext = "Attack";
    static constexpr const char* kTargetNameKey = "attack_target_name";
    // The format used when the table has no such item.
    static constexpr const char* kTargetNameFormat = "ATTACK {0}!";

    // ---- Set with the template.
    Engine::Ref<Engine::Image> profileImage;
    // Carries a DictionaryTextItem whose value is the format of the line.
    Engine::Ref<Engine::Text> targetName;
    Engine::Ref<Engine::Text> multiplier;
    // The multiplier's badge: shown only for a multiplier above 1.
    Engine::Ref<Engine::GameObject> multiplyLabel;

    // `name` is already shaped for right-to-left display. The picture loads from `profileUrl` (nothing for an
    // empty address; a failed load keeps what the image showed).
    void SetData(const std::string& profileUrl, const std::string& name, int multiplierValue);
};

}  // namespace Tovu::Covel
