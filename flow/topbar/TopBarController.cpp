/*
 * Turns a pair of screen names into show and hide calls, working on the difference between the two
 * entries' lists so that shared objects keep their state. ScreenChangedEvent does this in one
 * step, while OnStartSwitchScreen and OnFinishSwitchScreen split the difference into a hiding and
 * a showing half. HandleUpdateTopBarEvent replaces whole lists instead. It keeps its previous name
 * in oldValue, apart from heard_, which belongs to the screen state path and lets OnEnable catch
 * up.
 */
#include "flow/topbar/TopBarController.h"

#include "core/widgets/SafeArea.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Tovu::UI {

namespace {

using Items = TopBarItemsPerState::Items;

// The objects of `from` that `other` does not list.
Items OnlyIn(const TopBarItemsPerState& from, const TopBarItemsPerState& other) {
    // With slot {gold, spins, shields} and build {gold}, slot against build gives {spins, shields}
    // and build against slot gives nothing.
    Items only;
    for (const Engine::Ref<Engine::GameObject>& item : from.items) {
        if (!other.Holds(item.Get())) {
            only.push_back(item);
        }
    }
    return only;
}

}  // namespace

const TopBarItemsPerState* TopBarController::Find(const std::string& screenName) const {
    // The pointer leads into itemsPerState, so it holds only until that list is changed.
    for (const TopBarItemsPerState& entry : itemsPerState) {
        if (entry.screenName == screenName) {
            return &entry;
        }
    }
    return nullptr;
}

Engine::Vec2 TopBarController::AnchorMax() const {
    Engine::Transform* holder = container.Get();
    if (holder == nullptr) {
        return Engine::Vec2();
    }
    if (const auto* safeArea = holder->gameObject()->GetComponent<SafeArea>()) {
        return safeArea->ActiveAnchorMax();
    }
    const auto* rect = holder->gameObject()->GetComponent<Engine::RectTransform>();
    return rect != nullptr ? rect->anchorMax() : Engine::Vec2();
}

void TopBarController::OnEnable() {
    if (!screenState) {
        return;
    }
    subscriptions_.Add(screenState->ScreenChangedEvent, this, &TopBarController::ScreenChangedEvent);
    // The first time, the current name is only noted, not applied: the items stay as they were
    // built until the next change.
    if (!heard_) {
        heard_ = screenState->value;
    } else if (*heard_ != screenState->value) {
        // The changes made while the bar was away were never applied.
        const std::string from = *heard_;
        // `from` is a copy because the handler overwrites heard_ first; a reference to it would
        // read as the new name, and the old screen's objects would not be hidden.
        ScreenChangedEvent(from, screenState->value);
    }
}

void TopBarController::OnDisable() {
    subscriptions_.Clear();
}

void TopBarController::ScreenChangedEvent(const std::string& from, const std::string& to) {
    heard_ = to;
    // The container goes first: under an inactive one, activeInHierarchy is false for the shared
    // items too, and the loop below would show them again.
    if (to != kNoScreen && to != kLoadingScreen) {
        if (Engine::Transform* holder = container.Get()) {
            holder->gameObject()->SetActive(true);
        }
    }
    const TopBarItemsPerState* oldEntry = Find(from);
    const TopBarItemsPerState* newEntry = Find(to);
    if (oldEntry != nullptr && newEntry == nullptr) {
        oldEntry->Toggle(false);
        return;
    }
    if (oldEntry != nullptr) {
        TopBarItemsPerState::Toggle(OnlyIn(*oldEntry, *newEntry), false);
        for (const Engine::Ref<Engine::GameObject>& item : newEntry->items) {
            Engine::GameObject* object = item.Get();
            if (object != nullptr && (!oldEntry->Holds(object) || !object->activeInHierarchy())) {
                TopBarItemsPerState::Toggle(object, true);
            }
        }
        return;
    }
    if (newEntry != nullptr) {
        newEntry->Toggle(true);
    }
}

void TopBarController::OnStartSwitchScreen(const SwitchScreenEventData& data) {
    if (data.fromScreen == data.toScreen && !activeItems.empty()) {
        return;
    }
    const TopBarItemsPerState* fromEntry = Find(data.fromScreen);
    const TopBarItemsPerState* toEntry = Find(data.toScreen);
    if (fromEntry == nullptr) {
        return;
    }
    if (toEntry == nullptr) {
        fromEntry->Toggle(false);
        return;
    }
    TopBarItemsPerState::Toggle(OnlyIn(*fromEntry, *toEntry), false);
}

void TopBarController::OnFinishSwitchScreen(const SwitchScreenEventData& data) {
    const TopBarItemsPerState* fromEntry = Find(data.fromScreen);
    const TopBarItemsPerState* toEntry = Find(data.toScreen);
    if (toEntry == nullptr) {
        return;
    }
    if (fromEntry == nullptr) {
        toEntry->Toggle(true);
        return;
    }
    // Objects on both lists are taken to be visible already, so unlike ScreenChangedEvent this
    // doesn't bring back a shared one that is inactive.
    TopBarItemsPerState::Toggle(OnlyIn(*toEntry, *fromEntry), true);
}

void TopBarController::HandleUpdateTopBarEvent(const std::string& newValue) {
    if (oldValue == newValue && !activeItems.empty()) {
        return;
    }
    if (oldValue) {
        if (const TopBarItemsPerState* entry = Find(*oldValue)) {
            entry->Toggle(false);
        }
    }
    if (const TopBarItemsPerState* entry = Find(newValue)) {
        entry->Toggle(true);
    }
    // Kept even when the name has no entry, so the next call doesn't hide the entry before it a
    // second time.
    oldValue = newValue;
}

void TopBarController::ToggleOverPopup(bool toggle) {
    auto* canvas = gameObject()->GetComponent<Engine::Canvas>();
    if (canvas == nullptr) {
        return;
    }
    canvas->set_sortingOrder(toggle ? overlaySortingIndex : defaultSortingIndex);
    const std::string& layer = toggle ? overlaySortingLayer : defaultSortingLayer;
    if (!layer.empty()) {
        canvas->set_sortingLayerName(layer);
    }
}

}  // namespace Tovu::UI
