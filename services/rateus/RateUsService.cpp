/*
 * Decides whether a rating prompt is due and carries out the player's answer. CanShowRateUsPopup
 * combines the current rule, the status kept in Prefs and the active covel's index; the answer
 * methods first report an analytics event, then write the status that later checks read. Init must
 * run before ShowNativeRateUs for a review to open, since it alone creates the implementation. The
 * rule is fetched again for each check, but the review address is taken only at Init, so a changed
 * address needs another Init.
 */
#include "services/rateus/RateUsService.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/analytics/AnalyticsExtensions.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/device/Console.h"
#include "engine/device/Prefs.h"
#include "engine/scene/RoutineRunner.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/config/IConfigService.h"
#include "services/rateus/RateUsAndroidWeb.h"

namespace Tovu::RateUs {

using Core::Logger::TovuLogger;

namespace {

void ReadRateUsAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    // The cast holds because this reader is registered together with the factory that makes a
    // RateUsService.
    auto& service = static_cast<RateUsService&>(asset);
    if (const auto* flag = Engine::Detail::FindMember(json, "debugAlwaysShow"); flag && !flag->is_null()) {
        if (!flag->is_boolean()) {
            throw Engine::JsonParseError("debugAlwaysShow", "expected true or false");
        }
        service.debugAlwaysShow = flag->get<bool>();
    }
    if (const auto* config = Engine::Detail::FindMember(json, "defaultConfig");
        config && !config->is_null()) {
        // Reads over the existing defaults, so an asset that gives only the list and the gap still
        // has enableRateUs true.
        Engine::ReadJson(*config, service.defaultConfig);
    }
}

}  // namespace

void RegisterRateUsAssetTypes(Engine::AssetTypeRegistry& registry) {
    // Load calls this each time, so the check keeps the kind from being registered twice.
    if (!registry.Has(RateUsService::kTypeName)) {
        registry.Register(
            RateUsService::kTypeName, [] { return std::make_shared<RateUsService>(); }, ReadRateUsAsset);
    }
}

std::shared_ptr<RateUsService> RateUsService::Load() {
    RegisterRateUsAssetTypes();
    return Engine::AssetDatabase::Shared().Load<RateUsService>(Path);
}

RateUsConfig RateUsService::RemoteConfig() const {
    const auto config = Services::ServiceLocator::TryGetS<Services::IConfigService>();
    if (!config) {
        return defaultConfig;
    }
    return config->GetValue<RateUsConfig>(RateUsConfig::RemoteConfigKey, defaultConfig);
}

void RateUsService::Init() {
    const RateUsConfig config = RemoteConfig();
    // Init may run again with a different rule, so this branch also drops a web review chosen
    // earlier.
    if (config.useNativeAndroid) {
        // The store's in-app review is a platform service this build does not have.
        rateUsImpl_.reset();
        TovuLogger::Warn("RateUsService: the in-app store review is not available; no review is opened");
        return;
    }
    rateUsImpl_ = std::make_unique<RateUsAndroidWeb>(config.androidUrl);
}

// The list must ascend: its last entry is taken as the largest and the first match wins. With {2,
// 4, 6, 10} and gap 5, position 3 gives 4, 10 gives 10 and 11 gives 15.
std::int32_t RateUsService::GetNextCovelIndex(const RateUsConfig& config, std::int32_t current) {
    const auto& listed = config.covelCompleteIndices;
    if (listed.empty() || current > listed.back()) {
        const std::int32_t gap = config.covelGapBetweenOffers;
        if (gap <= 0) {
            return std::numeric_limits<std::int32_t>::max();
        }
        // Dividing as double keeps the fraction for ceil: 12 / 5 is 2.4, rounds up to 3 and gives
        // 15, where integer division would give 10, behind the player. An exact multiple such as
        // 15 gives itself.
        const double steps = std::ceil(static_cast<double>(current) / static_cast<double>(gap));
        return static_cast<std::int32_t>(steps) * gap;
    }
    for (const std::int32_t index : listed) {
        if (index >= current) {
            return index;
        }
    }
    return listed.back();
}

RateUsStatus RateUsService::StoredStatus() {
    // With nothing stored this reads 0, the pending status, so a new player can be asked.
    return static_cast<RateUsStatus>(Engine::Prefs::GetInt(StatusKey, 0));
}

int RateUsService::LaterCount() {
    return Engine::Prefs::GetInt(LaterCountKey, 0);
}

bool RateUsService::CanShowRateUsPopup() {
    // Tested first, so the flag overrides a disabled rule, a final answer and a missing covel
    // service.
    if (debugAlwaysShow) {
        return true;
    }
    const RateUsConfig config = RemoteConfig();
    if (!config.enableRateUs) {
        return false;
    }
    const RateUsStatus status = StoredStatus();
    if (status != RateUsStatus::RateUsPending && status != RateUsStatus::RateUsPostponed) {
        return false;
    }
    const auto covels = Services::ServiceLocator::TryGetS<Services::ICovelService>();
    if (!covels) {
        return false;
    }
    const int position = covels->ActiveCovelIndex();
    // The next index is never below the position, so this holds only when the two are equal: 4
    // gives 4 and is due, 3 gives 4 and is not.
    return position >= GetNextCovelIndex(config, position);
}

void RateUsService::SendAnswer(const char* eventName) const {
    // The number of this appearance: 1 before any postponement, 2 after the first.
    Analytics::AnalyticsExtensions::SendAnalyticsEvent(
        Analytics::Events::AnalyticsEventFactory::CreateRateUsEvent(eventName, LaterCount() + 1));
}

void RateUsService::RateUsPopupShown() {
    SendAnswer(PopupAppearedEvent);
}

void RateUsService::Postpone() {
    // Sent before the count rises, so the answer carries the same number as the popup it belongs
    // to.
    SendAnswer(NoEvent);
    Engine::Prefs::SetInt(LaterCountKey, LaterCount() + 1);
    Engine::Prefs::SetInt(StatusKey, static_cast<int>(RateUsStatus::RateUsPostponed));
    Engine::Prefs::Save();
}

void RateUsService::ShowNativeRateUs() {
    SendAnswer(YesEvent);
    // Stored before the review starts, so the prompt stays ended even when there is no
    // implementation to run.
    Engine::Prefs::SetInt(StatusKey, static_cast<int>(RateUsStatus::RateUsComplete));
    Engine::Prefs::Save();
    Engine::Console::Info("Show Native Rate Us");
    if (!rateUsImpl_) {
        TovuLogger::Error("RateUsService: no review implementation was chosen");
        return;
    }
    Engine::RoutineRunner::Start(rateUsImpl_->NativeRateUs());
}

}  // namespace Tovu::RateUs
