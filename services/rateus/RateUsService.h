#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/config/RateUsConfig.h"
#include "services/interfaces/IRateUsNative.h"
#include "services/interfaces/IRateUsService.h"
#include "services/interfaces/RateUsStatus.h"

namespace Tovu::RateUs {

// Whether the rate-us prompt is due, from the remote rule "rate_us" (else the asset's default rule), the
// stored answer and the active covel; the player's answers are stored at once and reported to analytics.
//
//   resources/RateUsService.json: {"$type": "RateUsService", "debugAlwaysShow": false,
//                                  "defaultConfig": {"covelCompleteIndices": [2, 4, 6, 10], ...}}
//
// This build has no in-app store review: with `useNativeAndroid` no review implementation is chosen and
// rating only records the answer (with an error line). The web review opens `androidUrl`. A data asset
// registered under IRateUsService. Main thread only.
class RateUsService : public Engine::Object, public Services::IRateUsService {
public:
    static constexpr const char* Path = "RateUsService";
    static constexpr const char* kTypeName = "RateUsService";
    static constexpr const char* StatusKey = "rateus_status";
    static constexpr const char* LaterCountKey = "rateus_later_count";
    static constexpr const char* TimesAppearedKey = "rateus_times_appeared";
    static constexpr const char* PopupAppearedEvent = "rateus_popup_appeared";
    static constexpr const char* YesEvent = "rateus_yes";
    static constexpr const char* NoEvent = "rateus_no";

    bool debugAlwaysShow = false;
    RateUsConfig defaultConfig;

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kind
    // first.
    static std::shared_ptr<RateUsService> Load();

    void Init() override;
    void RateUsPopupShown() override;
    bool CanShowRateUsPopup() override;
    void Postpone() override;
    void ShowNativeRateUs() override;
    const RateUsConfig& DefaultConfig() const override { return defaultConfig; }

    // The remote rule when it reads, else defaultConfig; read anew at each use.
    RateUsConfig RemoteConfig() const;
    // The first listed position at least `current`; beyond the last listed one, the next multiple of the
    // gap. An empty list leaves only the gap rule; a gap of 0 or less makes nothing beyond the list due.
    static std::int32_t GetNextCovelIndex(const RateUsConfig& config, std::int32_t currentCovelIndex);

    static RateUsStatus StoredStatus();
    static int LaterCount();
    IRateUsNative* rateUsImpl() const { return rateUsImpl_.get(); }

private:
    void SendAnswer(const char* eventName) const;

    std::unique_ptr<IRateUsNative> rateUsImpl_;
};

// Makes the "RateUsService" asset kind known. Calling again changes nothing.
void RegisterRateUsAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::RateUs
