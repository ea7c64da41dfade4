/*
 * Keeps three sets of text values: defaults, fetched and active. Fetch parses a subclass's
 * document into the fetched set, Activate moves that set over the active one and stores it, and
 * reads look in the active set before the defaults. The constructor restores the stored active set
 * through the same parser that fetched documents pass. All of this sits in a shared State that the
 * fetch handlers hold weakly, so a reply arriving after destruction finds nothing to write to.
 */
#include "platform/remoteconfig/RemoteConfigBase.h"

#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/device/Console.h"
#include "engine/device/Prefs.h"
#include "platform/remoteconfig/RemoteConfigFetchException.h"

namespace Tovu::Platform {

using Engine::Prefs;
using Engine::Promise;
using nlohmann::json;

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::NoFetchYet:
            return "NoFetchYet";
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

namespace {

using Values = std::map<std::string, std::string>;

// The values of a configuration document; nothing when it is not a JSON object.
std::optional<Values> ReadDocument(const json& document) {
    if (!document.is_object()) {
        return std::nullopt;
    }
    Values values;
    for (auto it = document.begin(); it != document.end(); ++it) {
        // Leaving a null out lets the key's default apply, where an empty text would hide it.
        if (it->is_null()) {
            continue;
        }
        // Strings are taken without their JSON quotes; anything else becomes compact JSON, so 5
        // gives "5" and true gives "true".
        values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    }
    return values;
}

// The document's JSON; discarded when the text is not JSON or nests deeper than kMaxDocumentDepth levels.
// Every value is later written out as text, and writing recurses once per level, so a document from outside
// must not choose how deep it goes.
json ParseDocument(std::string_view text) {
    bool tooDeep = false;
    const json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t event, json&) {
        // The parser counts the outermost object as depth 0, so depth 255 is the 256th level and
        // still passes, while the 257th sets the flag. From then on the callback rejects
        // everything, so the deeper levels are not built up.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= RemoteConfigBase::kMaxDocumentDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    // The last argument turns exceptions off: text that is not JSON comes back as a discarded
    // value, which ReadDocument refuses because it is not an object.
    json document = json::parse(text, limit, false);
    // Values dropped by the callback are not a parse error, so the flag is what makes the whole
    // document count as unreadable.
    return tooDeep ? json(json::value_t::discarded) : document;
}

}  // namespace

struct RemoteConfigBase::State {
    State(const Engine::IClock& c, std::string key) : clock(c), prefsKey(std::move(key)) {}

    const Engine::IClock& clock;
    std::string prefsKey;
    Values defaults;
    Values active;
    // Empty when nothing awaits activation. An empty set is different: it comes from the document
    // "{}" and clears the active values when activated.
    std::optional<Values> fetched;
    RemoteConfigInfo info;
    // May still hold a settled promise from an earlier fetch, so test it with IsPending before
    // sharing it.
    std::optional<Promise<>> fetching;

    void Restore() {
        if (!Prefs::HasKey(prefsKey)) {
            return;
        }
        auto values = ReadDocument(ParseDocument(Prefs::GetString(prefsKey)));
        if (!values) {
            Engine::Console::Error(
                "RemoteConfig: the stored configuration cannot be read; using the defaults");
            // The active set stays empty here, and without the key the next start takes the early
            // return above.
            Prefs::DeleteKey(prefsKey);
            return;
        }
        active = std::move(*values);
    }
    void Persist() const {
        // Every active value is a text, so each is written as a JSON string and Restore reads back
        // exactly the same set.
        Prefs::SetString(prefsKey, json(active).dump());
        Prefs::Save();
    }
};

RemoteConfigBase::RemoteConfigBase(const Engine::IClock& clock, std::string prefsKey)
    : state_(std::make_shared<State>(clock, std::move(prefsKey))) {
    state_->Restore();
}

RemoteConfigBase::~RemoteConfigBase() = default;

Promise<> RemoteConfigBase::SetDefaults(std::map<std::string, std::string> defaults) {
    state_->defaults = std::move(defaults);
    return Promise<>::Resolved();
}

// Shares a running fetch, refuses while throttled, and otherwise starts one whose handlers update
// the status before the returned promise settles. None of these paths touches the active values.
Promise<> RemoteConfigBase::Fetch() {
    State& s = *state_;
    if (s.fetching && s.fetching->IsPending()) {
        return *s.fetching;
    }
    // The end time itself is no longer throttled. A refusal here leaves the end time alone, so
    // repeated calls do not prolong the wait.
    if (s.clock.UtcNow() < s.info.throttledEndTime) {
        s.info.lastFetchStatus = LastFetchStatus::Failure;
        s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        return Promise<>::Rejected(RemoteConfigFetchException("fetches are throttled for now"));
    }
    // Set before FetchDocument, because a subclass may return a promise that is already settled,
    // and its handler's final status must not be overwritten by Pending.
    s.info.lastFetchStatus = LastFetchStatus::Pending;
    std::weak_ptr<State> weak = state_;
    Promise<> result = FetchDocument().Then(
        [weak](const std::string& text) {
            auto self = weak.lock();
            if (!self) {
                throw RemoteConfigFetchException("the remote configuration was destroyed");
            }
            // The size is checked before parsing. Too large, not JSON, too deep and not an object
            // all end in the same failure.
            auto values = text.size() <= kMaxDocumentBytes ? ReadDocument(ParseDocument(text)) : std::nullopt;
            if (!values) {
                self->info.lastFetchStatus = LastFetchStatus::Failure;
                self->info.lastFetchFailureReason = FetchFailureReason::Error;
                throw RemoteConfigFetchException("the remote configuration is not a JSON object");
            }
            // Replaces a set fetched earlier but not activated; the latest fetch wins.
            self->fetched = std::move(*values);
            self->info.lastFetchStatus = LastFetchStatus::Success;
            self->info.lastFetchFailureReason = FetchFailureReason::None;
            self->info.fetchTime = self->clock.UtcNow();
        },
        [weak](const std::exception_ptr& error) {
            auto self = weak.lock();
            FetchFailure failure;
            failure.error = error;
            // Any other exception keeps the default reason, Error, with itself as the cause.
            if (const auto* typed = Engine::AsException<FetchFailureException>(error)) {
                failure = typed->failure();
            }
            if (self) {
                self->info.lastFetchStatus = LastFetchStatus::Failure;
                self->info.lastFetchFailureReason = failure.reason;
                if (failure.reason == FetchFailureReason::Throttled) {
                    // A Retry-After of 120 ends the throttle 120000 ms from now; 0 means no usable
                    // value and gives 60000 ms.
                    double wait = failure.retryAfterSeconds > 0 ? failure.retryAfterSeconds : 60;
                    self->info.throttledEndTime =
                        self->clock.UtcNow() +
                        std::chrono::milliseconds(static_cast<std::int64_t>(wait * 1000));
                }
            }
            std::string what = failure.error ? Engine::DescribeException(failure.error) : "unknown failure";
            // The cause goes along as the inner exception, where callers look for a
            // TimeoutException.
            throw RemoteConfigFetchException("the remote configuration could not be fetched: " + what,
                                             failure.error);
        });
    // A fetch that settled at once has nothing to share.
    if (result.IsPending()) {
        s.fetching = result;
    }
    return result;
}

Promise<bool> RemoteConfigBase::Activate() {
    State& s = *state_;
    if (!s.fetched) {
        return Promise<bool>::Resolved(false);
    }
    // Compared before the move below empties the fetched set. An unchanged set is not written to
    // the stored settings again.
    bool changed = *s.fetched != s.active;
    s.active = std::move(*s.fetched);
    s.fetched.reset();
    if (changed) {
        s.Persist();
    }
    return Promise<bool>::Resolved(changed);
}

ConfigValue RemoteConfigBase::GetValue(const std::string& key) const {
    const State& s = *state_;
    if (auto it = s.active.find(key); it != s.active.end()) {
        return {it->second, ConfigValueSource::Remote};
    }
    if (auto it = s.defaults.find(key); it != s.defaults.end()) {
        return {it->second, ConfigValueSource::Default};
    }
    // A default ConfigValue: empty text, source Static.
    return {};
}

std::vector<std::string> RemoteConfigBase::GetKeys() const {
    std::vector<std::string> keys;
    // GetAll returns a map, so the keys come out sorted and without duplicates.
    for (const auto& [key, value] : GetAll()) {
        keys.push_back(key);
    }
    return keys;
}

std::map<std::string, ConfigValue> RemoteConfigBase::GetAll() const {
    std::map<std::string, ConfigValue> all;
    for (const auto& [key, value] : state_->defaults) {
        all[key] = {value, ConfigValueSource::Default};
    }
    // Runs after the defaults so that an active value overwrites the default of the same key, the
    // precedence GetValue uses.
    for (const auto& [key, value] : state_->active) {
        all[key] = {value, ConfigValueSource::Remote};
    }
    return all;
}

const RemoteConfigInfo& RemoteConfigBase::info() const {
    // A reference to the live record: later fetches change what the caller sees through it, so
    // copy it to compare before and after.
    return state_->info;
}

}  // namespace Tovu::Platform
