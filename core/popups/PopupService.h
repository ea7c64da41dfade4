#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/popups/BasePromisePopup.h"
#include "core/popups/IPopupService.h"
#include "core/popups/PopupHolder.h"
#include "core/popups/PopupsTypeToResource.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::UI {

// The popup service (see IPopupService for what its callers get): a data asset loaded once from the built-in
// resources at "PopupService" and registered in the service locator as IPopupService.
//
//   resources/PopupService.json:
//   {"$type": "PopupService", "restartEvent": "Events/RestartEvent",
//    "popupOpenEvent": "Events/PopupOpenEvent", "map": "PopupsTypeToResource"}
//
// The channels and the table are named by their resource paths ("map" may also be the table's object
// inline). Templates are the builders registered in the TemplateRegistry under the table's paths; a
// template's root carries the popup component.
//
// Stack: a popup is on it from its creation until its show settles; the last entry is the top. A popup whose
// show is cancelled or replaced is never left behind: a replaced show keeps the popup until the newer show
// settles, and CloseAllPopups (the restart channel) rejects every pending show with PopupCancelledException
// after taking the popups off the stack, so no caller waits for ever. Removing a popup that is not on the
// stack (again) changes nothing, so the tint never steps down twice for one popup.
class PopupService : public Engine::Object, public Services::IPopupService {
public:
    static constexpr const char* Path = "PopupService";
    static constexpr const char* kTypeName = "PopupService";
    // The engine layer of every created popup's root object. The engine numbers its layers; the dialog layer
    // is number DialogLayerNumber.
    static constexpr const char* DialogLayer = "Dialogs";
    static constexpr int DialogLayerNumber = 8;

    // ---- Set on the asset.
    std::shared_ptr<Core::Events::GameEvent> restartEvent;
    std::shared_ptr<Core::Events::GameEvent> popupOpenEvent;
    std::shared_ptr<PopupsTypeToResource> map;

    // The asset at Path, with an empty stack and CloseAllPopups registered on restartEvent; null (with the
    // database's log line) when it is missing. Registers the asset kinds it needs first.
    static std::shared_ptr<PopupService> Load();

    // ---- IPopupService.
    void RemoveTopPopup() override;
    void RemovePopup(Core::BasePromisePopup* popup) override;
    bool HandleBackButton() override;
    bool HasOpenPopups() const override { return !popups_.empty(); }
    Core::BasePromisePopup* CreatePopupOfType(const PopupType& type, const std::optional<std::string>& path,
                                              Engine::Transform* parent) override;
    std::optional<std::string> ResourcePathOf(const PopupType& type) const override;
    std::exception_ptr Open(const Services::PopupShowRequest& request) override;
    std::vector<Core::BasePromisePopup*> OpenPopups() const override;
    const Core::BasePromisePopup* TopPopup() const override;

    // Takes every popup off the stack (top first), destroying each, then rejects their pending shows with
    // PopupCancelledException. Bound to restartEvent.
    void CloseAllPopups();

    // The stack, bottom first (dead entries included until the next removal drops them).
    const std::vector<Engine::Ref<Core::BasePromisePopup>>& popups() const { return popups_; }
    // The holder found by the last default-parent lookup.
    Core::UI::PopupHolder* popupHolder() const { return popupHolder_.Get(); }

private:
    Core::UI::PopupHolder* FindDefaultParent();
    std::exception_ptr Reject(const std::string& message);
    void AddPopup(Core::BasePromisePopup* popup);
    void RemoveEntry(const Engine::Ref<Core::BasePromisePopup>& popup);
    void OnShowSettled(const Engine::Ref<Core::BasePromisePopup>& popup);

    Engine::Ref<Core::UI::PopupHolder> popupHolder_;
    std::vector<Engine::Ref<Core::BasePromisePopup>> popups_;
};

// Makes "PopupService" and "PopupsTypeToResource" kinds of asset the AssetDatabase reads (and the channel
// kinds they refer to). Calling again changes nothing.
void RegisterPopupAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::UI
