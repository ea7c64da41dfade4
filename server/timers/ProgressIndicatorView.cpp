/*
 * Keeps a count per indicator id and shows the overlay while at least one count is left. Create
 * builds the objects and hands over the service, OnEnable subscribes to both channels, and each
 * start or stop changes a count before Refresh applies the result.
 */
#include "server/timers/ProgressIndicatorView.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Tovu::Timers {

namespace {

// An argument that holds no std::string gives an empty id, which is then counted like another id
// instead of throwing.
std::string IdOf(const std::any& id) {
    if (const auto* text = std::any_cast<std::string>(&id)) {
        return *text;
    }
    return {};
}

}  // namespace

ProgressIndicatorView* ProgressIndicatorView::Create(Engine::Transform* parent,
                                                     std::shared_ptr<ProgressIndicatorService> service) {
    auto* root = Engine::GameObject::CreateUI("ProgressIndicator", parent);
    auto* overlayObject = Engine::GameObject::CreateUI("Overlay", root->transform());
    auto* rect = overlayObject->rectTransform();
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_sizeDelta({0, 0});
    auto* dim = overlayObject->AddComponent<Engine::Image>();
    dim->set_color(Engine::Color{0, 0, 0, 0.5f});
    dim->set_raycastTarget(true);
    overlayObject->SetActive(false);

    // The root is inactive while the component is added, so OnEnable waits until the service is
    // set. Run earlier, it would find no service and return without subscribing.
    root->SetActive(false);
    auto* view = root->AddComponent<ProgressIndicatorView>();
    view->service = std::move(service);
    view->overlay = overlayObject;
    root->SetActive(true);
    return view;
}

void ProgressIndicatorView::OnEnable() {
    if (!service) {
        return;
    }
    subscriptions_.Add(service->startLoading->Subscribe(this, &ProgressIndicatorView::OnStart));
    subscriptions_.Add(service->stopLoading->Subscribe(this, &ProgressIndicatorView::OnStop));
}

void ProgressIndicatorView::OnDisable() {
    subscriptions_.Clear();
    // Stops raised while disabled are not heard, so counts kept from before could hold the overlay
    // up for good.
    active_.clear();
    Refresh();
}

void ProgressIndicatorView::OnStart(const std::any& id) {
    ++active_[IdOf(id)];
    Refresh();
}

void ProgressIndicatorView::OnStop(const std::any& id) {
    const auto it = active_.find(IdOf(id));
    if (it == active_.end()) {
        return;
    }
    // Entries are erased at zero so that a non-empty map means something is running, which
    // IsShowing relies on.
    if (--it->second <= 0) {
        active_.erase(it);
    }
    Refresh();
}

bool ProgressIndicatorView::IsShowing() const {
    return !active_.empty();
}

int ProgressIndicatorView::ActiveCount(const std::string& id) const {
    const auto it = active_.find(id);
    return it == active_.end() ? 0 : it->second;
}

void ProgressIndicatorView::Refresh() {
    if (auto* object = overlay.Get()) {
        object->SetActive(IsShowing());
    }
}

}  // namespace Tovu::Timers
