/*
 * Turns the size of a win into a sound and a fountain, resolving each through its own switch
 * before the template is instantiated under the parent.
 */
#include "slot/effects/CoinsFountainEffect.h"

#include "engine/data/TemplateRegistry.h"
#include "slot/sound/AudioExtensions.h"
#include "slot/sound/SoundIds.h"

namespace Tovu::Slot {

void CoinsFountainEffect::Show(Type type) {
    const std::string& path = GetTemplateByType(type);
    Audio::AudioExtensions::PlaySound(GetSoundByType(type));
    Engine::TemplateRegistry::Shared().Instantiate(path, parent.Get());
}

const std::string& CoinsFountainEffect::GetTemplateByType(Type type) const {
    switch (type) {
        case Type::Big:
            return big;
        case Type::Medium:
            return medium;
        default:
            return small;
    }
}

// Big and Medium differ in template but share a sound. A size added to Type needs a case in both
// switches, or it is shown and heard as Small.
const char* CoinsFountainEffect::GetSoundByType(Type type) {
    switch (type) {
        case Type::Big:
        case Type::Medium:
            return Audio::SoundIds::ReelsBigCoinsWinV2;
        default:
            return Audio::SoundIds::ReelsSmallCoinsWinV2;
    }
}

}  // namespace Tovu::Slot
