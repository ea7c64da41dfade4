#pragma once

#include <memory>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "server/messages/SpinResult.h"
#include "slot/anticipation/AnticipationType.h"
#include "slot/anticipation/SlotAnticipationData.h"

namespace Tovu::Slot::Anticipation {

// How the reels stop for a spin: the slot controller asks once per spin, the tutorial asks for a style.
class IReelsAnticipationService : public Core::ServiceLocator::IGameService {
public:
    // The stop settings for a result: its suspense class, a style drawn for the class, an asset of the style.
    virtual std::shared_ptr<SlotAnticipationData> GetAnticipationDataFromSpinResult(
        const SpinResult& spinResult) = 0;
    // A random stop-settings asset of the style.
    virtual std::shared_ptr<SlotAnticipationData> GetDataFromAnticipationType(
        AnticipationType anticipationType) = 0;
    // Replaces the percentages table from remote configuration; the loading sequence calls it once the
    // remote values are active.
    virtual void UpdateFromRemoteConfig() = 0;
};
TOVU_SERVICE_NAME(IReelsAnticipationService)

}  // namespace Tovu::Slot::Anticipation
