#pragma once

#include <memory>

#include "core/popups/PromisePopup.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/base/Ref.h"
#include "engine/data/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "server/dictionary/DictionaryConfig.h"

namespace Tovu::Covel {

// Greets the player on arriving at a super covel: the covel's welcome picture, its ribbon text and the
// message to complete every covel of it. Shown by the covel service with the picture as its data; the close
// button (or the back key) resolves it.
//
// The ribbon text is the description of the covel's "CovelNames" text (keyed by the active covel's pack id),
// and the message is the authored text of `completeAllCovelsMessage` with that description as {0}. Without
// such a description the error "Can't get item for covel names" is logged and both texts stay as authored.
class SuperCovelWelcomePopup : public Core::PromisePopup<std::shared_ptr<Engine::Texture2D>> {
public:
    static constexpr const char* kCovelNamesContext = "CovelNames";
    static constexpr const char* kNoCovelName = "Can't get item for covel names";

    // ---- Set by the template builder.
    Engine::Ref<Engine::Image> graphic;
    Engine::Ref<Engine::Text> ribbonText;
    // Its authored text is a format with {0}, the covel's description.
    Engine::Ref<Engine::Text> completeAllCovelsMessage;
    std::shared_ptr<Dictionary::DictionaryConfig> dictConfig;
    // Unset: the registered covel service when the popup wakes.
    std::shared_ptr<Services::ICovelService> covelService;

protected:
    void OnAwake() override;
    void HandlePopupData(const std::shared_ptr<Engine::Texture2D>& image) override;
    void ClosePopupRequested() override;
};

}  // namespace Tovu::Covel
