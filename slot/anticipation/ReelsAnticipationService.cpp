/*
 * Turns a spin result into stop settings for the reels in three steps: the result is sorted into a
 * suspense class, a random draw over the class's percentages gives a style, and a second draw
 * picks one of the style's assets. The readers in the first half fill these assets from JSON and
 * follow nested assets through ReadReference. Gaps lead to the built-in table, the default asset
 * or plain settings, and are logged once instead of at every spin. A remote update replaces the
 * current table only, so the built-in copy has to be taken before the first replacement.
 */
#include "slot/anticipation/ReelsAnticipationService.h"

#include <string>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "server/messages/ReelSymbolTypes.h"
#include "server/messages/SpinResultType.h"

namespace Tovu::Slot::Anticipation {

using Core::Logger::TovuLogger;

namespace {

// A value without a name is given by its number, so that messages and ReportOnce keys still tell
// one such class from another.
std::string ClassName(AnticipationSlotResultType type) {
    const std::string_view name = AnticipationSlotResultTypeName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

// A style without a name is an expected input here: a percentages array longer than the list of
// styles can draw an index beyond them, which then shows as its number.
std::string StyleName(AnticipationType type) {
    const std::string_view name = AnticipationTypeName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

// ---- Reading the assets.

// Asset references nest (service -> stop settings -> reel settings); a cycle in the resource files would
// otherwise recurse until the stack runs out.
constexpr int kMaxReferenceDepth = 8;
// The number of references being read right now. Loading a path can lead back into these readers
// through the database, where no depth argument could be handed along, so the count is kept
// outside the functions. It is a plain variable and relies on loading from one thread.
int referenceDepth = 0;

// Lowers the count on every way out of ReadReference, also when a JsonParseError passes through. A
// count left raised would make later assets fail as nested too deeply.
struct DepthGuard {
    DepthGuard() { ++referenceDepth; }
    ~DepthGuard() { --referenceDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Reads a config from its own file as well as one written in place. The cast is unchecked, so
// whoever calls this must have made the asset as a ReelsAnticipationConfig.
void ReadReelsConfigAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& config = static_cast<ReelsAnticipationConfig&>(asset);
    const Engine::JsonValue* data = Engine::Detail::FindMember(json, "data");
    // Without the member the record keeps its defaults, which are usable settings, so this is no
    // error.
    if (data == nullptr || data->is_null()) {
        return;
    }
    try {
        ReadReelAnticipationData(*data, config.data);
    } catch (const Engine::JsonParseError& e) {
        // The inner error knows only the path inside the record. This level is put in front, so
        // "elasticity" becomes "data.elasticity", and an empty path becomes "data".
        throw Engine::JsonParseError(e.path().empty() ? "data" : "data." + e.path(), e.problem());
    }
}

void ReadSlotAnticipationAsset(Engine::Object& asset, const Engine::JsonValue& json);

// A member that names another asset: its resource path, or the asset's members written in place. A path
// that does not load gives null (the database writes why).
template <class T>
std::shared_ptr<T> ReadReference(const Engine::JsonValue& value, const std::string& where,
                                 void (*readInPlace)(Engine::Object&, const Engine::JsonValue&)) {
    // An explicit null is an accepted way to name no asset: it writes no error line and takes up
    // no nesting level.
    if (value.is_null()) {
        return nullptr;
    }
    // Checked before the guard raises the count, so eight references can be open at once and the
    // ninth throws.
    if (referenceDepth >= kMaxReferenceDepth) {
        throw Engine::JsonParseError(where,
                                     "asset references nest too deeply (do the files refer to each other?)");
    }
    // The level stays taken during both Load and readInPlace, since either can come back to this
    // function.
    DepthGuard guard;
    if (value.is_string()) {
        const std::string& path = value.get_ref<const std::string&>();
        // References to the same path share one asset through the database, while an asset written
        // in place is made anew for each mention.
        auto asset = Engine::AssetDatabase::Shared().Load<T>(path);
        if (!asset) {
            TovuLogger::Error("The anticipation asset at \"" + path + "\" (" + where + ") is missing");
        }
        return asset;
    }
    if (value.is_object()) {
        auto asset = std::make_shared<T>();
        try {
            // The reader casts without a check, so callers must pass the one that belongs to T.
            readInPlace(*asset, value);
        } catch (const Engine::JsonParseError& e) {
            throw Engine::JsonParseError(e.path().empty() ? where : where + "." + e.path(), e.problem());
        }
        return asset;
    }
    throw Engine::JsonParseError(where, "expected the resource path of an asset or an asset in place, got " +
                                            Engine::Detail::DescribeJsonType(value));
}

// The entries are collected in a local list that is moved over at the end, so an error in a later
// entry leaves the asset's list untouched. The list may still be too short or hold nulls. That is
// no error here, because CoversEveryReel is asked when the asset is picked.
void ReadSlotAnticipationAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& data = static_cast<SlotAnticipationData&>(asset);
    const Engine::JsonValue* configs = Engine::Detail::FindMember(json, "reelsAnticiptionConfigs");
    if (configs == nullptr || configs->is_null()) {
        return;
    }
    if (!configs->is_array()) {
        throw Engine::JsonParseError("reelsAnticiptionConfigs",
                                     "expected an array, got " + Engine::Detail::DescribeJsonType(*configs));
    }
    std::vector<std::shared_ptr<ReelsAnticipationConfig>> read;
    read.reserve(configs->size());
    for (std::size_t i = 0; i < configs->size(); ++i) {
        // A missing entry stays in its place as null: reel i reads entry i, so nothing may move up.
        read.push_back(ReadReference<ReelsAnticipationConfig>(
            (*configs)[i], "reelsAnticiptionConfigs[" + std::to_string(i) + "]", ReadReelsConfigAsset));
    }
    data.reelsAnticiptionConfigs = std::move(read);
}

// For a table with a file of its own, where the table sits under a named member. ParseTable
// finishes before the assignment, so a failure leaves the map as it was.
void ReadTableAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& map = static_cast<SlotResultToAnticipationMap&>(asset);
    const Engine::JsonValue* table = Engine::Detail::FindMember(json, "slotResultToAnticipationMap");
    if (table == nullptr || table->is_null()) {
        return;
    }
    try {
        map.slotResultToAnticipationMap = SlotResultToAnticipationMap::ParseTable(*table);
    } catch (const Engine::JsonParseError& e) {
        throw Engine::JsonParseError(
            e.path().empty() ? "slotResultToAnticipationMap" : "slotResultToAnticipationMap." + e.path(),
            e.problem());
    }
}

// In the service's file the table is either a table asset's path or the table itself.
void ReadTableInPlace(Engine::Object& asset, const Engine::JsonValue& json) {
    // Errors pass through without a prefix, because ReadReference already puts the member's name
    // in front.
    static_cast<SlotResultToAnticipationMap&>(asset).slotResultToAnticipationMap =
        SlotResultToAnticipationMap::ParseTable(json);
}

// Takes a style by name or by a whole number from 0 to kAnticipationTypeCount - 1. A drawn index
// may lie beyond the styles, but a number outside them in a file throws.
AnticipationType ReadStyle(const Engine::JsonValue& value, const std::string& where) {
    if (value.is_string()) {
        if (auto style = ParseAnticipationType(value.get_ref<const std::string&>())) {
            return *style;
        }
    } else if (value.is_number_integer()) {
        // Compared at full width before the cast: narrowed to 32 bits first, 4294967296 would turn
        // into 0 and pass as a style.
        const auto number = value.get<long long>();
        if (number >= 0 && number < kAnticipationTypeCount) {
            return static_cast<AnticipationType>(number);
        }
    }
    throw Engine::JsonParseError(where, "not an anticipation style");
}

// Members absent from the file keep the values the service was made with. Each member is stored as
// soon as it is read, and the built-in copy at the end depends on the table being in place by
// then.
void ReadServiceAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<ReelsAnticipationService&>(asset);
    if (const Engine::JsonValue* table = Engine::Detail::FindMember(json, "slotResultToAnticipationMap");
        table != nullptr && !table->is_null()) {
        // A table in place has the classes as its own members. ReadTableAsset would look for a
        // nested slotResultToAnticipationMap there, find none and leave the table empty, hence the
        // separate reader.
        service.slotResultToAnticipationMap = ReadReference<SlotResultToAnticipationMap>(
            *table, "slotResultToAnticipationMap", table->is_string() ? ReadTableAsset : ReadTableInPlace);
    }
    if (const Engine::JsonValue* lists = Engine::Detail::FindMember(json, "typeToDataMap");
        lists != nullptr && !lists->is_null()) {
        if (!lists->is_object()) {
            throw Engine::JsonParseError("typeToDataMap", "expected an object from style names to lists");
        }
        std::map<AnticipationType, std::vector<std::shared_ptr<SlotAnticipationData>>> read;
        for (auto it = lists->begin(); it != lists->end(); ++it) {
            // The key is wrapped as a JSON string so that ReadStyle can take it. The path then
            // uses the style's name, so an error under the key "4" is reported as under "Fast".
            const AnticipationType style = ReadStyle(Engine::JsonValue(it.key()), "typeToDataMap");
            const std::string where = "typeToDataMap." + StyleName(style);
            // A null list counts as left out, and the style later gets the default settings. The
            // key was checked before this, so an unknown style throws even with a null list.
            if (it.value().is_null()) {
                continue;
            }
            if (!it.value().is_array()) {
                throw Engine::JsonParseError(where, "expected an array of anticipation assets");
            }
            std::vector<std::shared_ptr<SlotAnticipationData>> entries;
            for (std::size_t i = 0; i < it.value().size(); ++i) {
                auto entry = ReadReference<SlotAnticipationData>(
                    it.value()[i], where + "[" + std::to_string(i) + "]", ReadSlotAnticipationAsset);
                // A missing asset is left out (its line is written): the list is only drawn from.
                if (entry) {
                    entries.push_back(std::move(entry));
                }
            }
            // Two keys can mean one style, as "Fast" and "4" do. The list read later then replaces
            // the earlier one, and the two are not joined.
            read.insert_or_assign(style, std::move(entries));
        }
        service.typeToDataMap = std::move(read);
    }
    // Null needs no check of its own: ReadReference turns it into an empty pointer, which clears
    // the setting.
    if (const Engine::JsonValue* value = Engine::Detail::FindMember(json, "defaultAnticipationData");
        value != nullptr) {
        service.defaultAnticipationData =
            ReadReference<SlotAnticipationData>(*value, "defaultAnticipationData", ReadSlotAnticipationAsset);
    }
    if (const Engine::JsonValue* value = Engine::Detail::FindMember(json, "overrideDebugType");
        value != nullptr && !value->is_null()) {
        service.overrideDebugType = ReadStyle(*value, "overrideDebugType");
    }
    if (const Engine::JsonValue* value = Engine::Detail::FindMember(json, "useOverrideDebugType");
        value != nullptr && !value->is_null()) {
        if (!value->is_boolean()) {
            throw Engine::JsonParseError("useOverrideDebugType", "expected true or false");
        }
        service.useOverrideDebugType = value->get<bool>();
    }
    if (const Engine::JsonValue* value = Engine::Detail::FindMember(json, "debugSlotAnticipationData");
        value != nullptr) {
        service.debugSlotAnticipationData = ReadReference<SlotAnticipationData>(
            *value, "debugSlotAnticipationData", ReadSlotAnticipationAsset);
    }
    // Has to stay after the table is read, because it copies whatever table the service holds at
    // this moment.
    service.KeepBuiltInTable();
}

bool IsOneOf(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (value == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Each kind is checked by itself, so a registry that knows some of them gets only the rest, and an
// earlier registration under the same name stays in force.
void RegisterAnticipationAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has(ReelsAnticipationConfig::kTypeName)) {
        registry.Register(
            ReelsAnticipationConfig::kTypeName, [] { return std::make_shared<ReelsAnticipationConfig>(); },
            ReadReelsConfigAsset);
    }
    if (!registry.Has(SlotAnticipationData::kTypeName)) {
        registry.Register(
            SlotAnticipationData::kTypeName, [] { return std::make_shared<SlotAnticipationData>(); },
            ReadSlotAnticipationAsset);
    }
    if (!registry.Has(SlotResultToAnticipationMap::kTypeName)) {
        registry.Register(
            SlotResultToAnticipationMap::kTypeName,
            [] { return std::make_shared<SlotResultToAnticipationMap>(); }, ReadTableAsset);
    }
    if (!registry.Has(ReelsAnticipationService::kTypeName)) {
        registry.Register(
            ReelsAnticipationService::kTypeName, [] { return std::make_shared<ReelsAnticipationService>(); },
            ReadServiceAsset);
    }
}

std::shared_ptr<ReelsAnticipationService> ReelsAnticipationService::Load() {
    // Has to come before the load, since the file names its kind in "$type" and that kind must be
    // known by then.
    RegisterAnticipationAssetTypes();
    auto service = Engine::AssetDatabase::Shared().Load<ReelsAnticipationService>(Path);
    if (!service) {
        TovuLogger::Error("The reel anticipation asset \"" + std::string(Path) +
                          "\" is missing or unreadable; every spin stops with plain stop settings");
        // An empty service in place of null spares the callers a check. Every class then gives the
        // style None, no style has assets, and Fallback supplies the plain settings.
        service = std::make_shared<ReelsAnticipationService>();
        service->set_name(kTypeName);
        service->KeepBuiltInTable();
    }
    return service;
}

// ---- Classes and styles.

AnticipationSlotResultType ReelsAnticipationService::SpinResultToAnticipationType(
    const SpinResult& spinResult) {
    // The type decides first. The reels are looked at only for the type None, so an attack is a
    // SpecialWin whatever its reels show.
    const std::string& type = spinResult.type;
    if (IsOneOf(type, {SpinResultType::Attack, SpinResultType::Loot, SpinResultType::Spins})) {
        return AnticipationSlotResultType::SpecialWin;
    }
    if (IsOneOf(type, {SpinResultType::Gold, SpinResultType::BigGold, SpinResultType::Defense})) {
        return AnticipationSlotResultType::Win;
    }
    // Types in neither list, such as "challenge", end here and give Nothing even when the first
    // two reels match.
    if (type != SpinResultType::None) {
        return AnticipationSlotResultType::Nothing;
    }
    // A result without reels, or with fewer than two, has no near hit and shows no gold.
    static const std::vector<std::string> kNoReels;
    // Both branches name an existing list, so the reference binds without a copy.
    const std::vector<std::string>& reels = spinResult.reels ? *spinResult.reels : kNoReels;
    // The size is tested first because reels[1] needs two entries. The third reel plays no part,
    // so three times spins under the type None is a near hit as well.
    if (reels.size() >= 2 && reels[0] == reels[1] &&
        IsOneOf(reels[0], {ReelSymbolTypes::Attack, ReelSymbolTypes::Loot, ReelSymbolTypes::Spins})) {
        return AnticipationSlotResultType::NearHit;
    }
    // Gold counts on any reel here. A leading pair of gold is not among the near-hit symbols and
    // so arrives here as a SmallWin.
    for (const std::string& symbol : reels) {
        if (IsOneOf(symbol, {ReelSymbolTypes::Gold, ReelSymbolTypes::BigGold})) {
            return AnticipationSlotResultType::SmallWin;
        }
    }
    return AnticipationSlotResultType::Nothing;
}

// With shares 20, 20, 10, 50 the running totals are 20, 40 and 50: a draw of 21 passes index 0 and
// stops at 1, and a draw of 51 passes all three and falls to index 3. Since the test is "at
// least", a draw of 0 stops at index 0 even when its share is 0.
int ReelsAnticipationService::PickIndex(const std::vector<std::int32_t>& shares, int draw) {
    // 64 bits: remote shares are any 32-bit numbers, and their sum must not overflow.
    std::int64_t total = 0;
    // The last share is never added. Its index takes all draws that are left, so shares that sum
    // to less than 100 still give an answer.
    const int last = static_cast<int>(shares.size()) - 1;
    for (int i = 0; i < last; ++i) {
        total += shares[static_cast<std::size_t>(i)];
        if (total >= draw) {
            return i;
        }
    }
    // SharesOf hands over no empty array. For one passed in from elsewhere this gives 0 and not
    // -1.
    return last < 0 ? 0 : last;
}

// Asks the current table first and the built-in one second, and treats an empty array in either
// like a missing entry. The result points into a table, so it has to be used before that table is
// replaced.
const std::vector<std::int32_t>* ReelsAnticipationService::SharesOf(AnticipationSlotResultType type) const {
    const std::vector<std::int32_t>* shares =
        slotResultToAnticipationMap ? slotResultToAnticipationMap->Get(type) : nullptr;
    if (shares != nullptr && !shares->empty()) {
        return shares;
    }
    if (builtInTable_) {
        const auto it = builtInTable_->find(type);
        if (it != builtInTable_->end() && !it->second.empty()) {
            // DrawAnticipationType reports under the same key, so a class gets only one of the two
            // lines until the keys are cleared.
            ReportOnce("class " + ClassName(type),
                       "The anticipation table has no percentages for the suspense class " + ClassName(type) +
                           "; the built-in percentages are used");
            return &it->second;
        }
    }
    return nullptr;
}

AnticipationType ReelsAnticipationService::DrawAnticipationType(AnticipationSlotResultType type) {
    const std::vector<std::int32_t>* shares = SharesOf(type);
    if (shares == nullptr) {
        ReportOnce("class " + ClassName(type), "No anticipation percentages for the suspense class " +
                                                   ClassName(type) +
                                                   ", built in or remote; the style None is used");
        return AnticipationType::None;
    }
    // Range leaves out its upper bound, so the draw is 0 to 100. These are 101 outcomes for 100
    // percent, and the extra one, 0, goes to the first index unless its share is negative.
    const int draw = random_->Range(0, 101);
    // The index becomes the style by number, so the shares in a table must stand in the order of
    // the enum.
    return static_cast<AnticipationType>(PickIndex(*shares, draw));
}

std::shared_ptr<SlotAnticipationData> ReelsAnticipationService::GetDataFromType(
    AnticipationSlotResultType type) {
    // When shares and assets are present this uses the random source twice, for the style and then
    // for the asset. A different order would change what a given seed produces.
    return GetDataFromAnticipationType(DrawAnticipationType(type));
}

std::shared_ptr<SlotAnticipationData> ReelsAnticipationService::GetAnticipationDataFromSpinResult(
    const SpinResult& spinResult) {
    return GetDataFromType(SpinResultToAnticipationType(spinResult));
}

std::shared_ptr<SlotAnticipationData> ReelsAnticipationService::GetDataFromAnticipationType(
    AnticipationType anticipationType) {
    const auto it = typeToDataMap.find(anticipationType);
    // Also catches numbers beyond the styles. Looking up with find, unlike the index operator,
    // adds no empty list for them.
    if (it == typeToDataMap.end() || it->second.empty()) {
        ReportOnce("style " + StyleName(anticipationType),
                   "The anticipation style " + StyleName(anticipationType) +
                       " has no stop settings; the default stop settings are used");
        return Fallback();
    }
    const std::vector<std::shared_ptr<SlotAnticipationData>>& list = it->second;
    // With three assets this gives 0, 1 or 2. The empty list was turned away above because it has
    // no valid index to draw.
    const auto index = static_cast<std::size_t>(random_->Range(0, static_cast<int>(list.size())));
    const std::shared_ptr<SlotAnticipationData>& picked = list[index];
    // An asset with a hole or too few reels loads without failing, so this check keeps it from the
    // reels. No other asset of the style is tried. The key holds the index, so every bad entry
    // gets its own line.
    if (!picked || !picked->CoversEveryReel()) {
        ReportOnce("style " + StyleName(anticipationType) + " " + std::to_string(index),
                   "Stop settings " + std::to_string(index) + " of the anticipation style " +
                       StyleName(anticipationType) +
                       " are missing or do not cover every reel; the default stop settings are used");
        return Fallback();
    }
    return picked;
}

std::shared_ptr<SlotAnticipationData> ReelsAnticipationService::Fallback() {
    // Asked again on each call, so a usable default assigned later takes over from the plain
    // settings.
    if (defaultAnticipationData && defaultAnticipationData->CoversEveryReel()) {
        return defaultAnticipationData;
    }
    // Making the settings once also limits the error line to one for the life of the service, even
    // after the reported keys are cleared. Later calls return the same object, so a change made to
    // it shows for every holder.
    if (!plainData_) {
        TovuLogger::Error(
            "The default anticipation stop settings are missing or do not cover every reel; "
            "plain stop settings are used");
        plainData_ = std::make_shared<SlotAnticipationData>();
        plainData_->set_name("PlainAnticipationData");
        for (std::size_t i = 0; i < SlotAnticipationData::kReelCount; ++i) {
            plainData_->reelsAnticiptionConfigs.push_back(std::make_shared<ReelsAnticipationConfig>());
        }
    }
    return plainData_;
}

void ReelsAnticipationService::ReportOnce(const std::string& key, const std::string& message) const {
    // insert tells whether the key was new, so one call both tests and records it. The set is
    // mutable because the const SharesOf reports too.
    if (reported_.insert(key).second) {
        TovuLogger::Error(message);
    }
}

// ---- The table from remote configuration.

void ReelsAnticipationService::KeepBuiltInTable() {
    // A copy by value, which a later SetFromJson on the map cannot reach. Without a map an empty
    // table is stored, which still marks the built-in table as taken.
    builtInTable_ =
        slotResultToAnticipationMap ? slotResultToAnticipationMap->slotResultToAnticipationMap : Table();
}

void ReelsAnticipationService::UpdateFromRemoteConfig() {
    const auto config = Services::ServiceLocator::TryGetS<Services::IConfigService>();
    if (!config) {
        TovuLogger::Error("No configuration service to read " + std::string(RemoteConfigKey) +
                          " from; the anticipation table stays as it was");
        return;
    }
    UpdateFromRemoteConfig(*config);
}

void ReelsAnticipationService::UpdateFromRemoteConfig(const Services::IConfigService& config) {
    const std::string value = config.GetStringValue(RemoteConfigKey);
    if (value.empty()) {
        TovuLogger::Error(kMissingRemoteValueMessage);
        return;
    }
    // The last moment at which the table from before the replacement can be copied. When a copy
    // exists it stays, so a second update does not turn the first remote table into the built-in
    // one.
    if (!builtInTable_) {
        KeepBuiltInTable();
    }
    if (!slotResultToAnticipationMap) {
        slotResultToAnticipationMap = std::make_shared<SlotResultToAnticipationMap>();
    }
    try {
        // True means that the table was replaced. The new one can have other gaps, so the keys are
        // cleared and each gap may be logged again. If the table stays, the known gaps stay
        // silent.
        if (slotResultToAnticipationMap->SetFromJson(value)) {
            reported_.clear();
        }
    } catch (...) {
        // Every exception ends here, so an unreadable value cannot break off the caller's loading.
        // The message is a fixed text that does not quote the value.
        TovuLogger::Error(std::current_exception(), kUnreadableRemoteValueMessage);
    }
}

}  // namespace Tovu::Slot::Anticipation
