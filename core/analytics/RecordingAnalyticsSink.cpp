#include "core/analytics/RecordingAnalyticsSink.h"

#include <any>

#include "core/analytics/AnalyticsEventFactory.h"

namespace Tovu::Analytics {

using Events::AnalyticEvent;
using Events::AnalyticsEventFactory;

RecordingAnalyticsSink::RecordingAnalyticsSink(Services::AnalyticsDispatcher& dispatcher)
    : channel_(dispatcher.analyticEvent) {
    if (!channel_) {
        return;
    }
    key_ = channel_->RegisterListener([this](const std::any& arg) {
        if (const auto* event = std::any_cast<std::shared_ptr<AnalyticEvent>>(&arg); event && *event) {
            events_.push_back(**event);
        }
    });
}

RecordingAnalyticsSink::~RecordingAnalyticsSink() {
    if (channel_) {
        channel_->UnregisterListener(key_);
    }
}

std::vector<std::string> RecordingAnalyticsSink::Names() const {
    std::vector<std::string> names;
    for (const auto& event : events_) {
        names.push_back(event.Name());
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> RecordingAnalyticsSink::TechSteps() const {
    std::vector<std::pair<std::string, std::string>> steps;
    for (const auto& event : events_) {
        if (event.Name() != AnalyticsEventFactory::Events::TechStepEvent) {
            continue;
        }
        const std::string* cls = event.Find(AnalyticsEventFactory::TechStepClassKey);
        const std::string* name = event.Find(AnalyticsEventFactory::TechStepNameKey);
        steps.emplace_back(cls ? *cls : std::string(), name ? *name : std::string());
    }
    return steps;
}

std::vector<std::string> RecordingAnalyticsSink::TechStepNames(const std::string& className) const {
    std::vector<std::string> names;
    for (const auto& [cls, name] : TechSteps()) {
        if (cls == className) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace Tovu::Analytics
