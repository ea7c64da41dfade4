#pragma once

#include <vector>

#include "platform/analytics/FirebaseAnalyticsCallClient.h"

namespace Tovu::Platform {

// Keeps every call in order, in the shape the local client writes it (without the time), for tests.
class RecordingFirebaseAnalyticsClient final : public FirebaseAnalyticsCallClient {
public:
    const std::vector<AnalyticsCall>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }

protected:
    void Record(AnalyticsCall call) override { calls_.push_back(std::move(call)); }

private:
    std::vector<AnalyticsCall> calls_;
};

}  // namespace Tovu::Platform
