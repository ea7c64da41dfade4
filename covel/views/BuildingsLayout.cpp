/*
 * Passes build events on to the animation controller that sits on the same object as the matching
 * building view. Views are found by the type in their data, so an event that comes before the
 * covel view was given its data finds none. Starting and ending log that case through
 * ControllerOf, while IsBuilding and CleanupAll do their own search and stay silent.
 */
#include "covel/views/BuildingsLayout.h"

#include "core/logger/TovuLogger.h"
#include "covel/views/BuildItemAnimationController.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/CovelView.h"

namespace Tovu::Covel {

void BuildingsLayout::SetCovelView(CovelView* view) {
    covelView = view;
}

BuildItemAnimationController* BuildingsLayout::ControllerOf(const std::string& type) const {
    BuildItemView* item = covelView ? covelView->Item(type) : nullptr;
    BuildItemAnimationController* controller =
        item ? item->GetComponent<BuildItemAnimationController>() : nullptr;
    if (!controller) {
        Core::Logger::TovuLogger::Error("BuildingsLayout: no building view animates \"" + type + "\"");
    }
    return controller;
}

void BuildingsLayout::OnBuildStarted(const std::string& type) {
    if (BuildItemAnimationController* controller = ControllerOf(type)) {
        controller->StartUpgradeAnimation();
    }
}

Engine::Promise<> BuildingsLayout::EndBuildAnimation(const std::string& type) {
    if (BuildItemAnimationController* controller = ControllerOf(type)) {
        return controller->EndUpgradeAnimation();
    }
    // Settled at once, so a caller waiting for the end carries on when there is nothing to
    // animate.
    return Engine::Promise<>::Resolved();
}

bool BuildingsLayout::IsBuilding(const std::string& type) const {
    BuildItemView* item = covelView ? covelView->Item(type) : nullptr;
    auto* controller = item ? item->GetComponent<BuildItemAnimationController>() : nullptr;
    return controller && controller->IsAnimating();
}

void BuildingsLayout::CleanupAll() {
    if (!covelView) {
        return;
    }
    // Walks the views and not the types, so views that are switched off or have no data yet are
    // reached too.
    for (BuildItemView* item : covelView->Items()) {
        if (auto* controller = item->GetComponent<BuildItemAnimationController>()) {
            controller->Cleanup();
        }
    }
}

}  // namespace Tovu::Covel
