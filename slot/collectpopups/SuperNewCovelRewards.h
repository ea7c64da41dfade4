#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "slot/collectpopups/TapToCollectPopup.h"

namespace Tovu::Rewards {

// The tap-to-collect popup of a completed super covel: everything the tap-to-collect popup does, and the
// data's extra graphics (a template path) made under graphicsHolder.
class SuperNewCovelRewards : public TapToCollectPopup {
public:
    Engine::Ref<Engine::Transform> graphicsHolder;

protected:
    void HandlePopupData(const TapToCollectData& popupData) override;
};

}  // namespace Tovu::Rewards
