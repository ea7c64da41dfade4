#pragma once

#include <string>

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/data/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

struct MessagePopupData {
    std::string title;
    std::string message;

    TOVU_JSON_RECORD(MessagePopupData, (title), (message))
};

// A title and a message with an OK button, for the data shows. The OK button, the close button and the back
// key resolve it.
class MessagePopup : public Core::PromisePopup<MessagePopupData> {
public:
    Engine::Ref<Engine::Button> btnOK;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> message;

protected:
    void OnAwake() override;
    void HandlePopupData(const MessagePopupData& data) override;
    void ClosePopupRequested() override { Resolve(); }
};

}  // namespace Tovu::UI
