#pragma once

#include <string>
#include <vector>

#include "platform/analytics/MixpanelCallClient.h"

namespace Tovu::Platform {

// Keeps every call in order, in the shape the local client writes it (without the time: the set_token call
// without its token), for tests. The last token given is kept apart, so a test can check which project the
// back end configured without the token ever appearing in a call.
class RecordingMixpanelClient final : public MixpanelCallClient {
public:
    void SetToken(const std::string& token) override {
        token_ = token;
        MixpanelCallClient::SetToken(token);
    }

    const std::vector<AnalyticsCall>& calls() const { return calls_; }
    const std::string& token() const { return token_; }
    void Clear() { calls_.clear(); }

protected:
    void Record(AnalyticsCall call) override { calls_.push_back(std::move(call)); }

private:
    std::vector<AnalyticsCall> calls_;
    std::string token_;
};

}  // namespace Tovu::Platform
