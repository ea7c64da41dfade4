#pragma once

// The remote-configuration readers, one target each: a value's conversions (ConfigValue), the fetched
// document (RemoteConfigBase: fetch, activate, keep for the next start, restore), and the typed settings the
// configuration service reads from a remote value (IConfigService::GetValue<T> into each record of
// server/config, GetLongValue, GetBooleanValue). Each takes arbitrary remote text and checks what the reader
// promises: it never throws or crashes, a value that does not fit gives the documented fallback, and what it
// read writes and reads back unchanged. Shared by the fuzzer and the seed maker.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Json.h"
#include "engine/device/Prefs.h"
#include "engine/time/Clock.h"
#include "platform/remoteconfig/ConfigValue.h"
#include "platform/remoteconfig/RemoteConfigBase.h"
#include "server/config/AppTrackingTransparencyConfigData.h"
#include "server/config/AppleSignInConfigData.h"
#include "server/config/BetMultiplierConfigData.h"
#include "server/config/CollectiblesConfigData.h"
#include "server/config/CovelStoryConfigData.h"
#include "server/config/FtueTargetData.h"
#include "server/config/IConfigService.h"
#include "server/config/NotificationsConfigsData.h"
#include "server/config/RateUsConfig.h"
#include "server/config/RemoteConfigKeys.h"

namespace Tovu::Fuzz {

struct RemoteConfigTarget {
    std::string name;
    // Reads `text` as a remote value (or document); aborts on a broken promise.
    std::function<void(std::string_view)> read;
};

[[noreturn]] inline void ConfigFail(const std::string& what, std::string_view text) {
    std::fprintf(stderr, "%s\nremote text (%zu bytes): %.*s\n", what.c_str(), text.size(),
                 static_cast<int>(std::min<std::size_t>(text.size(), 400)), text.data());
    std::abort();
}

// A remote configuration whose fetch hands back a given document at once.
class DocumentRemoteConfig final : public Platform::RemoteConfigBase {
public:
    DocumentRemoteConfig(const Engine::IClock& clock, std::string prefsKey)
        : RemoteConfigBase(clock, std::move(prefsKey)) {}
    std::string document;

protected:
    Engine::Promise<std::string> FetchDocument() override {
        return Engine::Promise<std::string>::Resolved(document);
    }
};

inline const Engine::FakeClock& FuzzClock() {
    static const Engine::FakeClock clock;
    return clock;
}

// ---- ConfigValue: the conversions of one text.

// Whether `s` is a whole number in base 10 as asLong takes it: an optional sign, then digits only.
inline bool IsWholeNumber(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        s.remove_prefix(1);
    }
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `s` is a decimal number: an optional sign, digits with an optional point (at least one digit),
// and an optional exponent.
inline bool IsDecimalNumber(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
        }
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == s.size();
}

inline void ReadConfigValue(std::string_view text) {
    const Platform::ConfigValue value{std::string(text), Platform::ConfigValueSource::Remote};
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool truthy =
        lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
    if (value.asBool() != truthy) {
        ConfigFail("ConfigValue::asBool disagrees with its list of true texts", text);
    }
    const long long whole = value.asLong();
    if (whole != 0) {
        if (!IsWholeNumber(text)) {
            ConfigFail("ConfigValue::asLong read a text that is not a whole number: " + std::to_string(whole),
                       text);
        }
        // The number read is the number written, whatever zeros lead it.
        std::string digits(text);
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
            digits.erase(0, 1);
        }
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        if (std::to_string(whole) != (negative ? "-" : "") + digits) {
            ConfigFail("ConfigValue::asLong read another number: " + std::to_string(whole), text);
        }
    }
    const double decimal = value.asDouble();
    if (!std::isfinite(decimal)) {
        ConfigFail("ConfigValue::asDouble gave a number that is not finite", text);
    }
    if (decimal != 0 && !IsDecimalNumber(text)) {
        ConfigFail("ConfigValue::asDouble read a text that is not a decimal number", text);
    }
    if (whole != 0 && decimal != static_cast<double>(whole) &&
        std::fabs(decimal - static_cast<double>(whole)) > std::fabs(decimal) * 1e-15) {
        ConfigFail("ConfigValue::asDouble and asLong read the same whole number differently", text);
    }
}

// ---- The fetched document: fetch, activate, keep and restore.

inline void ReadDocument(std::string_view text) {
    constexpr const char* prefsKey = "fuzz.remoteconfig";
    Engine::Prefs::DeleteAll();
    std::map<std::string, Platform::ConfigValue> active;
    {
        DocumentRemoteConfig remote(FuzzClock(), prefsKey);
        remote.document = std::string(text);
        bool rejected = false;
        remote.Fetch().Done([] {}, [&](const std::exception_ptr&) { rejected = true; });
        bool changed = false;
        remote.Activate().Done([&](bool c) { changed = c; });
        active = remote.GetAll();
        if (rejected && (changed || !active.empty())) {
            ConfigFail("RemoteConfigBase: a refused document changed the active values", text);
        }
        if (!rejected && !changed && !active.empty()) {
            ConfigFail("RemoteConfigBase: new values were activated but reported as unchanged", text);
        }
    }
    // The next start restores what was activated, value for value.
    DocumentRemoteConfig restored(FuzzClock(), prefsKey);
    if (restored.GetAll() != active) {
        ConfigFail("RemoteConfigBase: the kept values do not restore as they were activated", text);
    }
}

// ---- The typed settings of server/config.

// The configuration service's reads over a remote configuration, as ConfigService answers them.
class RemoteConfigReader final : public Services::IConfigService {
public:
    explicit RemoteConfigReader(std::shared_ptr<Platform::IRemoteConfig> remote)
        : remote_(std::move(remote)) {}

    Engine::Promise<> Init() override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> FetchRemoteConfig() override { return Engine::Promise<>::Resolved(); }
    std::string GetStringValue(const std::string& key) const override {
        return remote_->GetValue(key).stringValue;
    }
    bool GetBooleanValue(const std::string& key) const override { return remote_->GetValue(key).asBool(); }
    std::string GetStringValue(const std::string& key, const std::string& /*defaultValue*/) const override {
        return remote_->GetValue(key).stringValue;
    }
    long long GetLongValue(const std::string& key) const override { return remote_->GetValue(key).asLong(); }

private:
    std::shared_ptr<Platform::IRemoteConfig> remote_;
};

// A configuration service whose remote configuration holds `text` under `key` as its one value.
struct ServiceWithValue {
    std::shared_ptr<DocumentRemoteConfig> remote;
    std::shared_ptr<RemoteConfigReader> service;

    ServiceWithValue(const std::string& key, std::string_view text) {
        Engine::Prefs::DeleteAll();
        remote = std::make_shared<DocumentRemoteConfig>(FuzzClock(), "fuzz.config");
        remote->SetDefaults({{key, std::string(text)}});
        service = std::make_shared<RemoteConfigReader>(remote);
    }
};

// Reads the key's value as T; a value that reads must write as JSON and read back to the same JSON.
template <class T>
void ReadSetting(std::string_view key, std::string_view text) {
    const std::string name(key);
    std::optional<T> value;
    {
        ServiceWithValue config(name, text);
        value = config.service->GetValue<T>(name);  // never throws: a value that does not fit gives null
        (void)config.service->GetLongValue(name);
        (void)config.service->GetBooleanValue(name);
    }
    if (!value) {
        return;
    }
    const std::string written = Engine::ToJsonText(*value);
    ServiceWithValue again(name, written);
    const std::optional<T> reread = again.service->GetValue<T>(name);
    if (!reread) {
        ConfigFail("ConfigService: a written setting does not read back: " + written, text);
    }
    if (Engine::ToJsonText(*reread) != written) {
        ConfigFail("ConfigService: a written setting reads back differently:\n" + written + "\n" +
                       Engine::ToJsonText(*reread),
                   text);
    }
}

template <class T>
RemoteConfigTarget SettingTarget(std::string_view key) {
    return {std::string(key), [key](std::string_view text) { ReadSetting<T>(key, text); }};
}

inline const std::vector<RemoteConfigTarget>& RemoteConfigTargets() {
    using Services::RemoteConfigKeys;
    static const std::vector<RemoteConfigTarget> targets = {
        {"ConfigValue", &ReadConfigValue},
        {"Document", &ReadDocument},
        SettingTarget<Slot::BetMultiplier::BetMultiplierConfigData>(RemoteConfigKeys::BetSteps),
        SettingTarget<Collectibles::CollectiblesConfigData>(RemoteConfigKeys::CollectiblesConfig),
        SettingTarget<std::vector<Ftue::FtueTargetData>>(RemoteConfigKeys::FtueTargetsData),
        SettingTarget<Notifications::NotificationsConfigsData>(RemoteConfigKeys::NotificationsConfigs),
        SettingTarget<RateUs::RateUsConfig>(RemoteConfigKeys::RateUs),
        SettingTarget<Covel::CovelStoryConfigData>(RemoteConfigKeys::CovelStory),
        SettingTarget<Login::AppleSignInConfigData>(RemoteConfigKeys::AppleSignIn),
        SettingTarget<AppTracking::AppTrackingTransparencyConfigData>(
            RemoteConfigKeys::AppTrackingTransparencyConfig),
    };
    return targets;
}

}  // namespace Tovu::Fuzz
