/*
 * Gathers the events raised on a dispatcher's analytic-event channel into one vector and answers
 * queries by walking it. The constructor registers the listener that fills the vector and the
 * destructor removes it by the stored key. Each query builds a fresh result from what has been
 * heard so far, and TechStepNames filters the pairs that TechSteps extracts.
 */
#include "core/analytics/RecordingAnalyticsSink.h"

#include <any>

namespace Tovu::Analytics {

using Events::AnalyticEvent;

namespace {

// The tech-step event as the event factory makes it; the factory's tests read its events back through this
// sink, so a change on either side shows there.
constexpr const char* kTechStepEvent = "tech_step";
constexpr const char* kTechStepClassKey = "tech_step_class";
constexpr const char* kTechStepNameKey = "tech_step_name";

}  // namespace

RecordingAnalyticsSink::RecordingAnalyticsSink(Services::AnalyticsDispatcher& dispatcher)
    : channel_(dispatcher.analyticEvent) {
    if (!channel_) {
        return;
    }
    // The listener captures this, so it must not stay registered on the channel after the sink is
    // gone.
    key_ = channel_->RegisterListener([this](const std::any& arg) {
        // The pointer form of any_cast yields null for another payload type instead of throwing,
        // so such arguments and null event pointers are skipped.
        if (const auto* event = std::any_cast<std::shared_ptr<AnalyticEvent>>(&arg); event && *event) {
            events_.push_back(**event);
        }
    });
}

RecordingAnalyticsSink::~RecordingAnalyticsSink() {
    // With a null channel nothing was registered, so there is no key to give back.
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
        if (event.Name() != kTechStepEvent) {
            continue;
        }
        const std::string* cls = event.Find(kTechStepClassKey);
        const std::string* name = event.Find(kTechStepNameKey);
        // A step without one of its keys still gets a pair, with an empty string in that place, so
        // the result keeps one entry per tech-step event.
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
