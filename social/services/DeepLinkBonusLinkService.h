#pragma once

#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/base/Subscriptions.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/api/ApiService.h"
#include "social/interfaces/BonusLinkService.h"
#include "social/interfaces/DeepLinkService.h"

namespace Tovu::Social {

// Campaign bonus links: a dynamic link whose last path segment is "bonus" names a campaign in its query
// ("?bonus=spring"). The campaign waits (in memory only) until CollectReward claims it on the server; a newer
// bonus link replaces one not claimed yet, and every campaign is claimed once whatever the outcome. A data
// asset registered under BonusLinkService; the bootstrapper calls Init after the deep-link service's.
//
//   resources/DeepLinkBonusLinkService.json: {"$type": "DeepLinkBonusLinkService"}
//
// The server client and the progress indicator are the service locator's unless set. Main thread only.
class DeepLinkBonusLinkService : public Engine::Object, public Services::BonusLinkService {
public:
    static constexpr const char* Path = "DeepLinkBonusLinkService";
    static constexpr const char* kTypeName = "DeepLinkBonusLinkService";
    static constexpr const char* kIndicatorId = "dummy";
    static constexpr const char* kBonusSegment = "bonus";
    static constexpr const char* kBonusQueryKey = "bonus";

    // When set, used instead of the locator's IApiService (tests, builders).
    std::shared_ptr<Services::API::ApiService> apiService;

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kind
    // first.
    static std::shared_ptr<DeepLinkBonusLinkService> Load();

    // Logs "DeepLinkBonusLinkService: Init" and listens to the registered DeepLinkService. A second call
    // changes nothing.
    void Init() override;

    Engine::Event<>& BonusLinkReceivedEvent() override { return bonusLinkReceived_; }
    bool HasBonusLink() const override { return !bonusCode_.empty(); }
    Engine::Promise<Rewards::RewardItemList> CollectReward() override;

    // A link from the deep-link service: a bonus link sets (or, without a campaign, clears) the waiting
    // campaign and raises BonusLinkReceivedEvent when one is waiting; any other link is ignored.
    void OnDeepLinkReceivedEvent(const std::string& uri);

    const std::string& bonusCode() const { return bonusCode_; }

    // Whether the link's last path segment is exactly "bonus" ("/promo/bonus" yes; "/bonus/", "/bonus/x" no).
    static bool IsBonusLink(const std::string& uri);

private:
    std::shared_ptr<Services::API::ApiService> Api() const;

    std::string bonusCode_;
    Engine::Event<> bonusLinkReceived_;
    // The deep-link service's links, from the first Init that found it until this service is gone.
    Engine::Subscriptions subscriptions_;
};

// Makes the "DeepLinkBonusLinkService" asset kind known. Calling again changes nothing.
void RegisterBonusLinkAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Social
