#pragma once

#include <string>

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/ui/Text.h"

namespace Tovu::Surfacing {

// A plain message over any screen. The text is shown exactly as given: callers pass dictionary texts that
// they have already looked up and formatted.
class GeneralMessagePopup : public Core::PromisePopup<std::string> {
public:
    Engine::Ref<Engine::Text> text;

protected:
    void OnAwake() override {}
    void ClosePopupRequested() override;
    void HandlePopupData(const std::string& data) override;
};

}  // namespace Tovu::Surfacing
