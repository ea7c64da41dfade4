#pragma once

#include "platform/analytics/AnalyticsCall.h"
#include "platform/analytics/IFirebaseAnalyticsClient.h"

namespace Tovu::Platform {

// Turns every Firebase Analytics call into one AnalyticsCall of service "firebase" and hands it to Record;
// the local client writes it to a file, the recording client keeps it. Arguments:
//   set_user_id        {"user_id"}
//   set_user_property  {"name", "value"}            (null when the property is cleared)
//   set_current_screen {"screen_name", "screen_class"}
//   log_event          {"name", "parameters": {...}} (the parameters in their order)
class FirebaseAnalyticsCallClient : public IFirebaseAnalyticsClient {
public:
    static constexpr const char* kService = "firebase";

    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override;
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
    void LogEvent(const std::string& name, const TextParameters& parameters) override;

protected:
    // Must not throw.
    virtual void Record(AnalyticsCall call) = 0;

private:
    void Send(const char* operation, nlohmann::ordered_json arguments) noexcept;
};

}  // namespace Tovu::Platform
