/*
 * Gives each address its own template instance under the holder and lets the RemoteImageView found
 * there load it, so a missing template or view costs one picture, not the row.
 */
#include "core/images/RemoteImageRowView.h"

#include <algorithm>

#include "core/images/RemoteImageView.h"
#include "core/logger/TovuLogger.h"
#include "engine/data/TemplateRegistry.h"

namespace Tovu::Core::UI {

void RemoteImageRowView::Set(const std::vector<std::string>& urls) {
    // Clamped before the cast, because a negative maximum would turn into a huge unsigned limit.
    const std::size_t limit = static_cast<std::size_t>(std::max(0, maxItemsInRow));
    const std::size_t shown = std::min(urls.size(), limit);
    for (std::size_t i = 0; i < shown; ++i) {
        Engine::GameObject* item =
            Engine::TemplateRegistry::Shared().Instantiate(template_, layoutHolder.Get());
        if (item == nullptr) {
            continue;  // the registry has logged the missing template
        }
        item->SetActive(true);
        auto* view = item->GetComponentInChildren<RemoteImageView>(true);
        if (view == nullptr) {
            Logger::TovuLogger::Error("RemoteImageRowView: the template \"" + template_ +
                                      "\" has no RemoteImageView");
            continue;
        }
        view->Load(urls[i]);
    }
    // Counts addresses past the limit, not failed pictures: 10 addresses with a limit of 7 give
    // "+3". The check also keeps the unsigned subtraction from wrapping.
    if (urls.size() > limit) {
        if (auto* badge = extraImagesView.Get()) {
            badge->SetActive(true);
        }
        if (auto* label = extraImagesText.Get()) {
            label->set_text("+" + std::to_string(urls.size() - limit));
        }
    }
}

}  // namespace Tovu::Core::UI
