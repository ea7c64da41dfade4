#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/widgets/SwitchScreenEventData.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "flow/topbar/TopBarItemsPerState.h"
#include "server/models/ScreenStateData.h"

namespace Tovu::UI {

// The top bar's conductor, on the bar's canvas object: it shows the objects the current screen lists in
// `itemsPerState` and hides the others, whenever the shared screen state changes, and already when a scroll
// between the slot and the build screen begins (the new screen's objects follow with the screen state). The
// store popup lifts the bar's canvas over the popups while it is open (ToggleOverPopup).
//
// Entries are found by exact, case-sensitive equality of the screen name; the first match wins. A screen
// name without an entry is no error: the side that has one is hidden or shown, and nothing else happens.
// Objects listed on both sides of a change and visible already are left alone, so their show tween does not
// replay.
//
// It hears the screen state while it is enabled: it subscribes when enabled and lets go when disabled or
// destroyed, so a bar of an unloaded game scene is never called again. Enabled again, it first catches up
// with the screen the state has moved to meanwhile (one change from the name it heard last to the current
// one). Main thread only.
class TopBarController : public Engine::Behaviour {
public:
    std::shared_ptr<User::ScreenStateData> screenState;
    std::vector<TopBarItemsPerState> itemsPerState;
    // Scene data; only whether it is empty is read: a non-empty list lets a repeated screen name pass.
    std::vector<Engine::Ref<Engine::GameObject>> activeItems;
    // The sorting order of the bar's canvas while it lies over the popups, and otherwise.
    int overlaySortingIndex = 50;
    int defaultSortingIndex = -1;
    // Canvases sort by layer before order, so lying over popups that sort on a higher layer takes their
    // layer too. Empty: ToggleOverPopup leaves the canvas's layer alone.
    std::string overlaySortingLayer;
    std::string defaultSortingLayer;
    // Holds the bar's items and carries the SafeArea that keeps them off the notch; activated by every change
    // to a screen other than "none" and "Loading".
    Engine::Ref<Engine::Transform> container;
    // The screen last applied through HandleUpdateTopBarEvent; none at first.
    std::optional<std::string> oldValue;

    static constexpr const char* kNoScreen = "none";
    static constexpr const char* kLoadingScreen = "Loading";

    // The screen state's change handler (also raised when the name stays the same).
    void ScreenChangedEvent(const std::string& from, const std::string& to);
    // A scroll between the slot and the build screen begins: what only the old screen lists goes now.
    void OnStartSwitchScreen(const SwitchScreenEventData& data);
    // A scroll has ended: what only the new screen lists is shown.
    void OnFinishSwitchScreen(const SwitchScreenEventData& data);
    // A screen named on a channel: the entry of the previous name is hidden, then that of the new one shown.
    void HandleUpdateTopBarEvent(const std::string& newValue);
    // True: the canvas on this object sorts at overlaySortingIndex (on overlaySortingLayer when set); false:
    // at defaultSortingIndex (on defaultSortingLayer when set). Nothing without a canvas.
    void ToggleOverPopup(bool toggle);

    // The active anchor maximum of the SafeArea on `container`; without one, the container's own anchor
    // maximum; (0, 0) without a container.
    Engine::Vec2 AnchorMax() const;

    // The first entry of that screen name; null when none.
    const TopBarItemsPerState* Find(const std::string& screenName) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscriptions subscriptions_;
    // The screen name the bar shows the objects of, as far as the screen state told it.
    std::optional<std::string> heard_;
};

}  // namespace Tovu::UI
