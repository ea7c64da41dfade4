/*
 * Fills the welcome popup from the picture it is shown with and from the text table. Waking finds
 * the covel service; the popup data then sets the picture, looks up the active covel's description
 * and writes it to both labels. Closing resolves the popup's promise, which ends the wait of
 * whoever showed it.
 */
#include "covel/popups/SuperCovelWelcomePopup.h"

#include <string>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/views/CompositeFormat.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

void SuperCovelWelcomePopup::OnAwake() {
    // A service set beforehand is kept, so a test or builder can supply its own.
    if (!covelService) {
        covelService = Services::ServiceLocator::TryGetS<Services::ICovelService>();
    }
}

void SuperCovelWelcomePopup::HandlePopupData(const std::shared_ptr<Engine::Texture2D>& image) {
    if (!image) {
        return;
    }
    if (Engine::Image* picture = graphic.Get()) {
        // A texture with a zero side gets no sprite, yet the image object is still switched on
        // below.
        if (image->width() > 0 && image->height() > 0) {
            picture->set_sprite(Engine::Sprite::Create(image, image->name()));
        }
        picture->gameObject()->SetActive(true);
    }
    const std::string bundleId = covelService ? covelService->CurrentCovelBundleId() : std::string();
    // Without a covel service the lookup uses an empty id, and without a table the item is null.
    const Dictionary::DictionaryItem* item =
        dictConfig ? dictConfig->GetItem(kCovelNamesContext, bundleId) : nullptr;
    if (item == nullptr || item->description.empty()) {
        TovuLogger::Error(kNoCovelName);
        return;
    }
    if (Engine::Text* ribbon = ribbonText.Get()) {
        ribbon->set_text(item->description);
    }
    // The label's own text is the format, so it can be filled only once per popup: afterwards {0}
    // is gone.
    if (Engine::Text* message = completeAllCovelsMessage.Get()) {
        message->set_text(
            Core::TryFormatComposite(message->text(), {Core::FormatArgument::Of(item->description)}));
    }
}

void SuperCovelWelcomePopup::ClosePopupRequested() {
    Resolve();
}

}  // namespace Tovu::Covel
