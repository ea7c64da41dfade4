/*
 * Builds popups from templates, keeps them on a stack in creation order and takes each one off
 * when its show settles. Open works out the template path and parent and sets the tint, then has
 * CreatePopupOfType build and stack the popup before the show starts. OnShowSettled, hooked to the
 * show's promise, leads to RemoveEntry, which destroys the popup's object and moves or hides the
 * tint. Stack entries are Refs, so a popup destroyed elsewhere leaves a dead entry that a later
 * removal drops. The tint is reached through popupHolder_, which holds the result of the last
 * default-parent lookup.
 */
#include "core/popups/PopupService.h"

#include <algorithm>
#include <utility>

#include "core/events/EventAssetTypes.h"
#include "core/extensions/GeneralExtensionsScene.h"
#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/CallbackGuard.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Find.h"

namespace Tovu::UI {

using Core::BasePromisePopup;
using Core::Logger::TovuLogger;
using Core::UI::PopupHolder;
using Engine::Ref;

namespace {

// A Ref without a token matches nothing, not even another such Ref. Comparing tokens instead of
// pointers lets RemoveEntry find the entry of a popup that is already gone.
bool SameEntry(const Ref<BasePromisePopup>& a, const Ref<BasePromisePopup>& b) {
    // Life tokens are unique per object, so a dead entry is never mistaken for a newer popup at its address.
    return a.Token() != nullptr && a.Token() == b.Token();
}

// An absent or null member gives a null reference, so the member is optional. A value of another
// kind than a string throws with the member's name.
template <class T>
std::shared_ptr<T> LoadReference(const Engine::JsonValue& json, const char* member) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, member);
    if (value == nullptr || value->is_null()) {
        return nullptr;
    }
    if (!value->is_string()) {
        throw Engine::JsonParseError(member, "expected the resource path of an asset");
    }
    return Engine::AssetDatabase::Shared().Load<T>(value->get<std::string>());
}

// The cast relies on RegisterPopupAssetTypes pairing this reader with the factory that makes a
// PopupService.
void ReadServiceAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<PopupService&>(asset);
    service.restartEvent = LoadReference<Core::Events::GameEvent>(json, "restartEvent");
    service.popupOpenEvent = LoadReference<Core::Events::GameEvent>(json, "popupOpenEvent");
    const Engine::JsonValue* map = Engine::Detail::FindMember(json, "map");
    // An inline object fills a fresh table that is handed over after it was read in full. A
    // string, null or missing "map" goes to LoadReference, where an array or a number throws.
    if (map != nullptr && map->is_object()) {
        auto table = std::make_shared<PopupsTypeToResource>();
        Engine::ReadJson(*map, *table);
        service.map = std::move(table);
    } else {
        service.map = LoadReference<PopupsTypeToResource>(json, "map");
    }
}

}  // namespace

// The Has checks make a second call harmless; "GameEvent" stands in for the whole group of event
// kinds.
void RegisterPopupAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has("GameEvent")) {
        Core::Events::RegisterEventAssetTypes(registry);
    }
    if (!registry.Has(PopupsTypeToResource::kTypeName)) {
        registry.Register<PopupsTypeToResource>(PopupsTypeToResource::kTypeName);
    }
    if (!registry.Has(PopupService::kTypeName)) {
        registry.Register(
            PopupService::kTypeName, [] { return std::make_shared<PopupService>(); }, ReadServiceAsset);
    }
}

std::shared_ptr<PopupService> PopupService::Load() {
    RegisterPopupAssetTypes();
    auto service = Engine::AssetDatabase::Shared().Load<PopupService>(Path);
    if (!service) {
        return nullptr;
    }
    // The database hands out the same object again on a later Load, so entries left from earlier
    // use are dropped here. Their popups are neither destroyed nor cancelled by this.
    service->popups_.clear();
    if (service->restartEvent) {
        service->restartEvent->RegisterListener(service.get(), &PopupService::CloseAllPopups);
    }
    return service;
}

// ---------------------------------------------------------------------------------------------------------
// Creating

Core::BasePromisePopup* PopupService::CreatePopupOfType(const PopupType& type,
                                                        const std::optional<std::string>& path,
                                                        Engine::Transform* parent) {
    auto& templates = Engine::TemplateRegistry::Shared();
    // A null path and an unknown one both give null without a log line; Open turns that null into
    // a rejection.
    if (!path || !templates.Has(*path)) {
        return nullptr;
    }
    Engine::GameObject* root = nullptr;
    try {
        root = templates.Instantiate(*path, parent);
    } catch (...) {
        TovuLogger::Error(std::current_exception(), "The popup template at " + *path + " failed to build");
        return nullptr;
    }
    if (root == nullptr) {
        return nullptr;
    }
    BasePromisePopup* popup = type.find(*root);
    if (popup == nullptr) {
        TovuLogger::Error("The popup template at " + *path + " has no " + type.fullName + " on its root");
        // The root is already in the scene but not on the stack, so no later removal would clean
        // it up.
        Engine::DestroyImmediate(root);
        return nullptr;
    }
    // The layer is set before AddPopup so that listeners of the popup-open channel see the
    // finished root.
    root->set_layer(DialogLayerNumber);
    AddPopup(popup);
    return popup;
}

std::optional<std::string> PopupService::ResourcePathOf(const PopupType& type) const {
    return map ? map->GetResourcePath(type.fullName) : std::nullopt;
}

void PopupService::AddPopup(BasePromisePopup* popup) {
    // Stacked before the channel is raised, so a listener that asks for the top popup gets this
    // one.
    popups_.emplace_back(popup);
    if (popupOpenEvent) {
        // A failing listener must not leave the new popup stacked but never shown.
        try {
            popupOpenEvent->Raise();
        } catch (...) {
            TovuLogger::Error(std::current_exception(), "A listener of the popup-open channel failed");
        }
    }
}

// Searches anew on each call. When no holder is found the cached one is cleared too, and later
// removals leave the tint alone.
PopupHolder* PopupService::FindDefaultParent() {
    popupHolder_ = Ref<PopupHolder>(Engine::FindObjectOfType<PopupHolder>());
    return popupHolder_.Get();
}

// Builds the exception for the caller and hides the tint even if tinted popups are still open; the
// stack is not touched.
std::exception_ptr PopupService::Reject(const std::string& message) {
    if (PopupHolder* holder = popupHolder_.Get()) {
        holder->Hide();
    }
    return std::make_exception_ptr(Core::Error::TovuException(message));
}

// ---------------------------------------------------------------------------------------------------------
// Showing

std::exception_ptr PopupService::Open(const Services::PopupShowRequest& request) {
    using Request = Services::PopupShowRequest;
    std::optional<std::string> path = request.path;
    // The table is read before or after the holder lookup as the request asks. A missing holder is
    // reported first in both orders, because an empty path fails only at creation.
    if (request.pathFromMap && request.pathBeforeHolder) {
        path = ResourcePathOf(request.type);
    }
    Engine::Transform* parent = request.parent;
    if (request.parentKind == Request::Parent::DefaultHolder) {
        PopupHolder* holder = FindDefaultParent();
        if (holder == nullptr) {
            return Reject("Can't find popup default parent");
        }
        parent = holder->transform();
        // The tint moves before the popup exists. With [tint], A at position 0, Show gives A,
        // [tint] at position 1, and the new popup then lands above it.
        if (request.tint == Request::Tint::ShowOneStepUp) {
            holder->Show();
        } else if (request.tint == Request::Tint::Hide) {
            holder->Hide();
        }
    }
    if (request.pathFromMap && !request.pathBeforeHolder) {
        path = ResourcePathOf(request.type);
    }

    BasePromisePopup* popup = CreatePopupOfType(request.type, path, parent);
    if (popup == nullptr) {
        return Reject(request.failure == Request::Failure::ByType
                          ? "Can't load popup with type: " + request.type.fullName
                          : "Can't load popup from path: " + path.value_or(""));
    }

    // Captured as a Ref, not a pointer: the show may settle long after the popup was destroyed,
    // and the token still identifies its entry.
    const Ref<BasePromisePopup> entry(popup);
    Engine::Promise<> chain;
    try {
        chain = request.show(*popup);
    } catch (...) {
        // The popup's own show failed before it could settle anything: it goes, and the caller hears why.
        std::exception_ptr failure = std::current_exception();
        TovuLogger::Error(failure, "Popup " + request.type.fullName + " failed to show");
        // RemoveEntry instead of Reject, so a popup underneath keeps its tint: position 0 went to
        // 1 for this open and steps back to 0.
        RemoveEntry(entry);
        return failure;
    }
    // Finally runs for success and failure alike, so a rejected show also takes its popup off. The
    // service is held by Ref, and a show settling after it is gone does nothing.
    chain
        .Finally([self = Ref<PopupService>(this), entry] {
            if (PopupService* service = self.Get()) {
                service->OnShowSettled(entry);
            }
        })
        .Done();
    return nullptr;
}

void PopupService::OnShowSettled(const Ref<BasePromisePopup>& entry) {
    // A destroyed popup gives null here and falls through to RemoveEntry, which drops its dead
    // entry.
    BasePromisePopup* popup = entry.Get();
    if (popup != nullptr && popup->HasPendingShow()) {
        // Shown again before this show settled: the popup stays for the newer show.
        popup->WhenShowSettles()
            .Finally([self = Ref<PopupService>(this), entry] {
                if (PopupService* service = self.Get()) {
                    service->OnShowSettled(entry);
                }
            })
            .Done();
        return;
    }
    RemoveEntry(entry);
}

// ---------------------------------------------------------------------------------------------------------
// Removing

void PopupService::RemoveEntry(const Ref<BasePromisePopup>& popup) {
    bool changed = false;
    auto it = std::find_if(popups_.begin(), popups_.end(),
                           [&](const Ref<BasePromisePopup>& e) { return SameEntry(e, popup); });
    if (it != popups_.end()) {
        popups_.erase(it);
        changed = true;
        if (BasePromisePopup* p = popup.Get()) {
            Engine::Destroy(p->gameObject());
        }
    }
    // Sweeps out entries whose popups were destroyed elsewhere; this counts as a change even if
    // the given popup was not on the stack.
    const std::size_t before = popups_.size();
    Extensions::GeneralExtensions::RemoveNullElements(popups_);
    changed = changed || popups_.size() != before;
    // Settle hooks that fire after RemoveTopPopup or CloseAllPopups already took the entry end
    // here.
    if (!changed) {
        return;
    }
    if (PopupHolder* holder = popupHolder_.Get()) {
        if (!popups_.empty()) {
            holder->DecreaseTintPosition();
        } else {
            holder->Hide();
        }
    }
}

void PopupService::RemovePopup(BasePromisePopup* popup) {
    RemoveEntry(Ref<BasePromisePopup>(popup));
}

// Settles no promise by itself; CloseAllPopups cancels the shows in a separate step.
void PopupService::RemoveTopPopup() {
    if (popups_.empty()) {
        return;
    }
    // A copy, since RemoveEntry erases the vector element while still using the Ref it was given.
    const Ref<BasePromisePopup> last = popups_.back();
    if (last.Get() != nullptr) {
        RemoveEntry(last);
        return;
    }
    popups_.pop_back();
    if (popups_.empty()) {
        if (PopupHolder* holder = popupHolder_.Get()) {
            holder->Hide();
        }
    }
}

// Empties the stack first and cancels afterwards. Cancelling runs callers' handlers, and a popup
// opened by one of them inside the first loop would be closed as well.
void PopupService::CloseAllPopups() {
    std::vector<Ref<BasePromisePopup>> closed;
    while (!popups_.empty()) {
        const Ref<BasePromisePopup> top = popups_.back();
        RemoveTopPopup();
        if (top.Get() != nullptr) {
            closed.push_back(top);
        }
    }
    for (const auto& entry : closed) {
        // Still reachable, as removed objects live until the end of the frame, but an earlier
        // handler may have destroyed it.
        if (BasePromisePopup* popup = entry.Get()) {
            popup->CancelShow("every popup was closed for a restart");
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Back key and queries

bool PopupService::HandleBackButton() {
    // True means the key is used up, even when the top entry is dead or has no close button, so
    // the caller must not act on it too.
    if (popups_.empty()) {
        return false;
    }
    if (BasePromisePopup* top = popups_.back().Get(); top != nullptr && top->CloseButton() != nullptr) {
        Engine::InvokeGuarded(*top, "CloseButtonClicked", [top] { top->CloseButtonClicked(); });
    }
    return true;
}

// Bottom first and without dead entries, so it can be empty while HasOpenPopups is true.
std::vector<BasePromisePopup*> PopupService::OpenPopups() const {
    std::vector<BasePromisePopup*> out;
    for (const auto& entry : popups_) {
        if (BasePromisePopup* popup = entry.Get()) {
            out.push_back(popup);
        }
    }
    return out;
}

// Null for an empty stack and for a dead top; no live popup further down is looked for.
const BasePromisePopup* PopupService::TopPopup() const {
    return popups_.empty() ? nullptr : popups_.back().Get();
}

}  // namespace Tovu::UI
