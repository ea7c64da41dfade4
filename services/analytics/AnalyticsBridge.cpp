/*
 * Fans out events, the current screen and the signed-in player to a list of back ends. Events come
 * in from the subscribed channel or are made here for logins and screen changes, and they all end
 * in HandleAnalyticsEvent. Telling the back ends about a user or screen has a try block of its
 * own, so a failure there is logged and the event that follows is still sent. Empty list entries
 * are skipped throughout.
 */
#include "services/analytics/AnalyticsBridge.h"

#include <exception>

#include "core/logger/TovuLogger.h"
#include "engine/scene/Destroy.h"
#include "server/analytics/AnalyticsEventFactory.h"

namespace Tovu::Analytics::Services {

using Core::Logger::TovuLogger;
using Events::AnalyticsEventFactory;

void AnalyticsBridge::Awake() {
    Engine::DontDestroyOnLoad(this);
    debugLog = false;
}

void AnalyticsBridge::Start() {
    // Without a channel the bridge still starts and serves the direct calls.
    if (analyticEvent) {
        // The callback holds `this`, so the subscription must not outlive the bridge; OnDestroy
        // resets it.
        channelSubscription_ =
            analyticEvent->Subscribe([this](const std::any& payload) { OnAnalyticEvent(payload); });
    }
    // A back end that fails to start rejects its own promise; the others are not held up by it.
    for (const auto& service : analyticsService) {
        if (service) {
            service->Init();
        }
    }
    started_ = true;
}

void AnalyticsBridge::OnDestroy() {
    // Comes first, so that no channel event can reach a back end already disposed.
    channelSubscription_.Reset();
    // A bridge destroyed before its Start has initialised no back end and so disposes none.
    if (!started_) {
        return;
    }
    for (const auto& service : analyticsService) {
        if (service) {
            service->Dispose();
        }
    }
}

void AnalyticsBridge::OnAnalyticEvent(const std::any& payload) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a payload
    // that is not exactly this shared_ptr type is ignored.
    if (const auto* event = std::any_cast<std::shared_ptr<Events::AnalyticEvent>>(&payload)) {
        HandleAnalyticsEvent(*event);
    }
}

void AnalyticsBridge::HandleAnalyticsEvent(const std::shared_ptr<Events::AnalyticEvent>& event) {
    if (!event) {
        return;
    }
    try {
        if (debugLog) {
            TovuLogger::Log("Analytics event - " + event->ToString(), Engine::Color(0, 1, 0));
        }
        for (const auto& service : analyticsService) {
            if (service) {
                service->LogEvent(*event);
            }
        }
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "Failed sending analytic event " + event->ToString());
    }
}

void AnalyticsBridge::HandleLoginEvent(bool isNew) {
    try {
        // With no player model the back ends are told nothing, but the login events below still go
        // out.
        if (userModel) {
            for (const auto& service : analyticsService) {
                if (service) {
                    service->SetUser(*userModel);
                }
            }
        }
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "Failed setting the analytics user");
    }
    if (isNew) {
        HandleAnalyticsEvent(AnalyticsEventFactory::CreateSignupAnalyticsEvent());
    }
    HandleAnalyticsEvent(AnalyticsEventFactory::CreateLoginEvent());
}

void AnalyticsBridge::HandleScreenOpenEvent(const Events::ScreenEventArgs& args) {
    if (args.ScreenType == Events::ScreenType::FullScreen) {
        lastFullScreen_ = args.name;
    }
    HandleScreenChange(args.name);
}

void AnalyticsBridge::HandleScreenClosedEvent(const Events::ScreenEventArgs& args) {
    // One name is kept, not a stack: with two popups open, closing either one reports the full
    // screen.
    if (args.ScreenType == Events::ScreenType::Popup) {
        HandleScreenChange(lastFullScreen_);
    }
}

void AnalyticsBridge::HandleScreenChange(const std::string& screenName) {
    if (debugLog) {
        TovuLogger::Log("Analytics - screen change - " + screenName);
    }
    try {
        for (const auto& service : analyticsService) {
            if (service) {
                service->SetScreen(screenName);
            }
        }
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "Failed setting the analytics screen " + screenName);
    }
    // Sent after the loop, so the back ends have been given the new screen by the time the event
    // about it arrives.
    HandleAnalyticsEvent(AnalyticsEventFactory::CreateScreenOpenEvent(screenName));
}

}  // namespace Tovu::Analytics::Services
