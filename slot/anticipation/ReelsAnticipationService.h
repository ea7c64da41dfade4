#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/config/IConfigService.h"
#include "slot/anticipation/AnticipationSlotResultType.h"
#include "slot/anticipation/AnticipationType.h"
#include "slot/anticipation/IReelsAnticipationService.h"
#include "slot/anticipation/SlotAnticipationData.h"
#include "slot/anticipation/SlotResultToAnticipationMap.h"

namespace Tovu::Slot::Anticipation {

// Sorts a spin result into a suspense class, draws a style for the class from the percentages table and
// returns one of the style's stop-settings assets at random. A data asset registered as
// IReelsAnticipationService:
//
//   resources/ReelsAnticipationService.json:
//     {"$type": "ReelsAnticipationService",
//      "slotResultToAnticipationMap": {"Win": [20, 20, 10, 50, 0, 0], ...},   (or an asset's path)
//      "typeToDataMap": {"Slow": ["Anticipation/Slow"], ...},                 (paths or assets in place)
//      "defaultAnticipationData": "Anticipation/None"}
//
// It never answers null and never throws for gaps in its data; each gap is an error line, written once per
// class or style until the table is replaced (so a gap does not flood the crash log spin after spin):
//  - a class without an entry or with an empty array in the table draws from the built-in table (the table
//    the asset was loaded with); with nothing there either, the style is None;
//  - a style without assets (also a drawn index beyond the styles), or a picked asset that is missing or
//    covers fewer reels than the machine has, gives defaultAnticipationData; when that does not cover every
//    reel either, plain stop settings (every reel as a new ReelAnticipationData).
// Randomness comes from an Engine::Random (the shared one unless SetRandom gives another). Main thread only.
class ReelsAnticipationService : public Engine::Object, public IReelsAnticipationService {
public:
    static constexpr const char* Path = "ReelsAnticipationService";
    static constexpr const char* kTypeName = "ReelsAnticipationService";
    static constexpr const char* RemoteConfigKey = "anticipation_map";
    static constexpr const char* kMissingRemoteValueMessage =
        "Cannot get value from remote config for key anticipation_map";
    static constexpr const char* kUnreadableRemoteValueMessage =
        "The remote anticipation table could not be read; the table stays as it was";

    using Table = SlotResultToAnticipationMap::Table;

    // ---- Set on the asset.
    std::shared_ptr<SlotResultToAnticipationMap> slotResultToAnticipationMap;
    std::map<AnticipationType, std::vector<std::shared_ptr<SlotAnticipationData>>> typeToDataMap;
    // Inspector settings for trying styles out; no operation reads them.
    AnticipationType overrideDebugType = AnticipationType::Slow;
    bool useOverrideDebugType = false;
    std::shared_ptr<SlotAnticipationData> debugSlotAnticipationData;
    // What a style without usable stop settings gives.
    std::shared_ptr<SlotAnticipationData> defaultAnticipationData;

    // The asset at Path, its table kept as the built-in one. Registers the asset kinds first. When the asset
    // is missing or does not read: an error line and a service with no table and no assets, whose every
    // answer is the plain stop settings.
    static std::shared_ptr<ReelsAnticipationService> Load();

    std::shared_ptr<SlotAnticipationData> GetAnticipationDataFromSpinResult(
        const SpinResult& spinResult) override;
    std::shared_ptr<SlotAnticipationData> GetDataFromAnticipationType(
        AnticipationType anticipationType) override;
    // Reads the remote value from the configuration service in the service locator (without one: an error
    // line, and the table stays).
    void UpdateFromRemoteConfig() override;
    // A missing or empty value: kMissingRemoteValueMessage, the table stays. A value that does not read: the
    // failure is logged, the table stays. A table without entries: kept silently. Otherwise the remote
    // table replaces the whole table.
    void UpdateFromRemoteConfig(const Services::IConfigService& config);

    // The suspense class of a result, by its type and, for "none", its reels.
    static AnticipationSlotResultType SpinResultToAnticipationType(const SpinResult& spinResult);
    // A style drawn for the class, then an asset of the style.
    std::shared_ptr<SlotAnticipationData> GetDataFromType(AnticipationSlotResultType type);
    // One draw of the class's style (the index may lie beyond the styles when an array is longer).
    AnticipationType DrawAnticipationType(AnticipationSlotResultType type);

    // The drawing rule: the first index whose running total of shares is at least `draw` (0 to 100), else
    // the last index. The array must not be empty.
    static int PickIndex(const std::vector<std::int32_t>& shares, int draw);

    // Remembers the current table as the built-in one, the fallback for classes a later table lacks. The
    // loader calls it; without a call, the table before the first remote replacement is kept.
    void KeepBuiltInTable();
    const std::optional<Table>& builtInTable() const { return builtInTable_; }

    void SetRandom(Engine::Random& random) { random_ = &random; }

private:
    const std::vector<std::int32_t>* SharesOf(AnticipationSlotResultType type) const;
    std::shared_ptr<SlotAnticipationData> Fallback();
    void ReportOnce(const std::string& key, const std::string& message) const;

    Engine::Random* random_ = &Engine::Random::Shared();
    std::optional<Table> builtInTable_;
    std::shared_ptr<SlotAnticipationData> plainData_;
    mutable std::set<std::string> reported_;
};

// Makes the asset kinds "ReelsAnticipationService", "SlotResultToAnticipationMap", "SlotAnticipationData"
// and "ReelsAnticipationConfig" known. Calling again changes nothing.
void RegisterAnticipationAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Slot::Anticipation
