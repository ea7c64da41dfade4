#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/data/Json.h"
#include "engine/device/Prefs.h"

// The stored-settings JSON of data assets. An asset's JSON is its GetAsJson() when it has one (the value
// assets), else the engine's JSON record mapping of the asset; reading back uses OverwriteFromJson() when the
// asset has one, else the mapping's overwrite of the members the text holds.
namespace Tovu::Extensions::GeneralExtensions {

namespace Detail {

template <class Asset>
std::string AssetJsonText(const Asset& asset) {
    if constexpr (requires {
                      { asset.GetAsJson() } -> std::convertible_to<std::string>;
                  }) {
        return asset.GetAsJson();
    } else {
        return Engine::ToJsonText(asset);
    }
}

void ReportUnreadableStoredAsset(const std::string& prefsKey, const std::exception_ptr& failure);

}  // namespace Detail

// False for an empty text. Otherwise overwrites the asset's fields from the JSON text and returns true;
// text that does not read (or does not fit the asset) throws JsonParseError.
template <class Asset>
bool LoadFromJson(Asset& asset, std::string_view json) {
    if (json.empty()) {
        return false;
    }
    if constexpr (requires { asset.OverwriteFromJson(json); }) {
        asset.OverwriteFromJson(json);
    } else {
        Engine::FromJsonOverwrite(json, asset);
    }
    return true;
}

// Stores the asset's JSON under `prefsKey`, or under the asset's name when the key is empty, then flushes the
// stored settings to the device.
template <class Asset>
void SaveToPrefs(const Asset& asset, const std::string& prefsKey = {}) {
    const std::string& key = prefsKey.empty() ? asset.name() : prefsKey;
    Engine::Prefs::SetString(key, Detail::AssetJsonText(asset));
    Engine::Prefs::Save();
}

// False when nothing is stored under `prefsKey` (no fallback to the name: callers pass it). Otherwise the
// stored JSON overwrites the asset's fields and the result is true. A stored text that does not read is the
// device's fault, not the caller's: it gives false with an error line. It is parsed before anything is
// written, so text that is not JSON changes nothing; for an asset without OverwriteFromJson, a member of the
// wrong type can leave the members read before it changed.
template <class Asset>
bool LoadFromPrefs(Asset& asset, const std::string& prefsKey) {
    const std::string text = Engine::Prefs::GetString(prefsKey);
    if (text.empty()) {
        return false;
    }
    try {
        return LoadFromJson(asset, text);
    } catch (...) {
        Detail::ReportUnreadableStoredAsset(prefsKey, std::current_exception());
        return false;
    }
}

}  // namespace Tovu::Extensions::GeneralExtensions
