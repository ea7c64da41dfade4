#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/AnalyticsDispatcher.h"
#include "engine/base/Event.h"

namespace Tovu::Analytics {

// Listens on a dispatcher's analytic-event channel and keeps a copy of every event heard, in order, so tests
// can assert what was sent. Stops listening when destroyed. The dispatcher's channel must outlive it.
class RecordingAnalyticsSink {
public:
    explicit RecordingAnalyticsSink(Services::AnalyticsDispatcher& dispatcher);
    ~RecordingAnalyticsSink();
    RecordingAnalyticsSink(const RecordingAnalyticsSink&) = delete;
    RecordingAnalyticsSink& operator=(const RecordingAnalyticsSink&) = delete;

    const std::vector<Events::AnalyticEvent>& events() const { return events_; }
    std::vector<std::string> Names() const;
    // (tech_step_class, tech_step_name) of every "tech_step" event, in order.
    std::vector<std::pair<std::string, std::string>> TechSteps() const;
    // The step names of the "tech_step" events of one class, in order.
    std::vector<std::string> TechStepNames(const std::string& className) const;
    void Clear() { events_.clear(); }

private:
    std::shared_ptr<Core::Events::GameEventArg> channel_;
    Engine::DelegateKey key_;
    std::vector<Events::AnalyticEvent> events_;
};

}  // namespace Tovu::Analytics
