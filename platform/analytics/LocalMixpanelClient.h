#pragma once

#include <memory>
#include <utility>

#include "platform/analytics/AnalyticsFileWriter.h"
#include "platform/analytics/MixpanelCallClient.h"

namespace Tovu::Platform {

// The local stand-in for the hosted service: every call becomes one line of <data
// dir>/analytics/mixpanel.jsonl, written in the background by the shared AnalyticsFileWriter (held here, so
// it lives as long as any client that writes to it). Never blocks and never throws into the caller.
class LocalMixpanelClient final : public MixpanelCallClient {
public:
    explicit LocalMixpanelClient(std::shared_ptr<AnalyticsFileWriter> writer) : writer_(std::move(writer)) {}

    AnalyticsFileWriter& writer() const { return *writer_; }

protected:
    void Record(AnalyticsCall call) override { writer_->Write(std::move(call)); }

private:
    std::shared_ptr<AnalyticsFileWriter> writer_;
};

}  // namespace Tovu::Platform
