#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/ScreenEventArgs.h"
#include "core/events/GameEventArg.h"
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "server/models/UserModel.h"
#include "services/analytics/AnalyticsService.h"

namespace Tovu::Analytics::Services {

// The one listener of the analytic-event channel and the hub between the game and the analytics back ends:
// every event heard goes to each back end in `analyticsService` order (a back end may add keys, and the later
// ones see them). A failure stops that event at the failing back end and is logged, so a sender never sees
// one. It also turns screen changes and logins into the events no screen sends ("screen_open", "signup",
// "login") and tells the back ends who the player is and which screen is shown. Lives on an object that
// survives scene loads; every back end is initialised at start and disposed when the bridge goes.
// Main thread only.
class AnalyticsBridge : public Engine::Behaviour {
public:
    // ---- Set in the scene.
    std::vector<std::shared_ptr<AnalyticsService>> analyticsService;
    std::shared_ptr<Core::Events::GameEventArg> analyticEvent;
    std::shared_ptr<User::UserModel> userModel;
    // Logs every event and screen change; cleared when the bridge wakes.
    bool debugLog = false;

    // The name of the last full screen opened, where closing a popup returns to.
    const std::string& lastFullScreen() const { return lastFullScreen_; }

    // The login channel: the back ends learn the player, then "signup" for a new player, then "login".
    void HandleLoginEvent(bool isNew);
    // The dispatcher's screen channels, through screen event listeners. A full screen opened is remembered;
    // a popup opened or closed is a screen change too (back to the last full screen when it closes); a full
    // screen closed changes nothing.
    void HandleScreenOpenEvent(const Events::ScreenEventArgs& args);
    void HandleScreenClosedEvent(const Events::ScreenEventArgs& args);
    // The back ends' current screen, and "screen_open" with "screen_name".
    void HandleScreenChange(const std::string& screenName);
    // One event through every back end, in order.
    void HandleAnalyticsEvent(const std::shared_ptr<Events::AnalyticEvent>& analyticEvent);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnAnalyticEvent(const std::any& payload);

    std::string lastFullScreen_;
    Engine::Subscription channelSubscription_;
    bool started_ = false;
};

}  // namespace Tovu::Analytics::Services
