/*
 * Splits each analytic event into Firebase user properties and text parameters, then logs it.
 * LogEvent sets the properties first, so they are in place when the event is logged, and sends the
 * remaining keys through CutToCharacters, which steps over whole UTF-8 sequences with
 * SequenceLength. SetUser passes the player's id to the crash reporter and the client. The login
 * method is asked of the provider each time it is needed, not stored.
 */
#include "services/analytics/FirebaseAnalyticsService.h"

#include <algorithm>

#include "platform/crashlog/CrashReporter.h"

namespace Tovu::Analytics::Services {

namespace {

// Bytes of the UTF-8 sequence that starts at `text[i]`, or 1 when none valid starts there.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 would go past U+10FFFF,
    // so they keep length 1, as do ASCII and stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // Keeps the loop below inside the text. A sequence broken off by the end counts byte by byte:
    // "\xE2\x82" alone is two characters.
    if (i + length > text.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        // A continuation byte has the form 10xxxxxx, so only its top two bits are tested.
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

}  // namespace

FirebaseAnalyticsService::FirebaseAnalyticsService(std::shared_ptr<Platform::IFirebaseAnalyticsClient> client,
                                                   LoginMethodProvider loginMethod,
                                                   std::shared_ptr<Platform::ICrashReporter> crashReporter)
    : AnalyticsService("FirebaseAnalyticsService"),
      client_(std::move(client)),
      loginMethod_(std::move(loginMethod)),
      crashReporter_(std::move(crashReporter)) {}

Engine::Promise<> FirebaseAnalyticsService::Init() {
    return Engine::Promise<>::Resolved();
}

void FirebaseAnalyticsService::SetUser(const User::UserModel& userModel) {
    const std::string& userId = userModel.userStateConfig->value.uid;
    (crashReporter_ ? crashReporter_ : Platform::CrashReporter::Current())->SetUserId(userId);
    client_->SetUserId(userId);
    // With no method known, the empty value is still passed on rather than the call being skipped,
    // which clears the property.
    client_->SetUserProperty(UPLoginMethod, LoginMethod());
}

void FirebaseAnalyticsService::SetScreen(const std::string& screenName) {
    client_->SetCurrentScreen(screenName, screenName);
}

void FirebaseAnalyticsService::LogEvent(Events::AnalyticEvent& analyticEvent) {
    const std::string& name = analyticEvent.Name();
    if (name == UPTutorialCompleted) {
        client_->SetUserProperty(UPTutorialCompleted, "true");
    } else if (name == UPTutorialStarted) {
        client_->SetUserProperty(UPTutorialStarted, "true");
    } else if (name == "facebook_link") {
        client_->SetUserProperty(UPLoginMethod, LoginMethod());
    }

    // Walks the list, not the event's data, which is what fixes the order of these calls.
    for (const char* key : UserPropertyKeys) {
        if (const std::string* value = analyticEvent.Find(key)) {
            client_->SetUserProperty(key, *value);
        }
    }

    // The cut values go into a separate list, so the shared event keeps its full ones.
    Platform::TextParameters parameters;
    for (const auto& [key, value] : analyticEvent.EventData()) {
        if (!IsUserPropertyKey(key)) {
            parameters.emplace_back(key, CutToCharacters(value, MaxParameterCharacters));
        }
    }
    client_->LogEvent(name, parameters);
}

std::string FirebaseAnalyticsService::CutToCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t end = 0;
    // `end` counts bytes and `characters` counts code points: for "a\xC3\xA9z" with a limit of 2,
    // `end` goes 0, 1, 3 and three bytes are kept.
    for (std::size_t characters = 0; end < text.size() && characters < maxCharacters; ++characters) {
        end += SequenceLength(text, end);
    }
    return std::string(text.substr(0, end));
}

bool FirebaseAnalyticsService::IsUserPropertyKey(std::string_view key) {
    // `key` is a string_view, so this compares text and not pointers.
    return std::any_of(UserPropertyKeys.begin(), UserPropertyKeys.end(),
                       [&](const char* property) { return key == property; });
}

std::optional<std::string> FirebaseAnalyticsService::LoginMethod() const {
    // A service may be built with an empty provider, which must not be called; it then reports no
    // method.
    return loginMethod_ ? loginMethod_() : std::nullopt;
}

}  // namespace Tovu::Analytics::Services
