/*
 * Lets the base popup take in the data first, then adds the extra graphics if a template path is
 * given.
 */
#include "slot/collectpopups/SuperNewCovelRewards.h"

#include "engine/data/TemplateRegistry.h"

namespace Tovu::Rewards {

void SuperNewCovelRewards::HandlePopupData(const TapToCollectData& popupData) {
    TapToCollectPopup::HandlePopupData(popupData);
    if (!data.extraGraphics.empty()) {
        Engine::TemplateRegistry::Shared().Instantiate(data.extraGraphics, graphicsHolder.Get());
    }
}

}  // namespace Tovu::Rewards
