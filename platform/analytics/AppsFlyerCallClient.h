#pragma once

#include "platform/analytics/AnalyticsCall.h"
#include "platform/analytics/IAppsFlyerClient.h"

namespace Tovu::Platform {

// Turns every AppsFlyer call into one AnalyticsCall of service "appsflyer" and hands it to Record; the local
// client writes it to a file, the recording client keeps it. Arguments:
//   set_customer_user_id {"customer_user_id"}
//   send_event           {"name", "values": {...}} (the values in their order)
class AppsFlyerCallClient : public IAppsFlyerClient {
public:
    static constexpr const char* kService = "appsflyer";

    void SetCustomerUserId(const std::string& userId) override;
    void SendEvent(const std::string& name, const TextParameters& values) override;

protected:
    // Must not throw.
    virtual void Record(AnalyticsCall call) = 0;

private:
    void Send(const char* operation, nlohmann::ordered_json arguments) noexcept;
};

}  // namespace Tovu::Platform
