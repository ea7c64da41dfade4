#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/popups/BasePromisePopup.h"
#include "core/popups/PopupType.h"
#include "core/popups/PromisePopup.h"
#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "engine/scene/Transform.h"

namespace Tovu::Services {

// One show as the typed operations of IPopupService describe it to the service.
struct PopupShowRequest {
    enum class Parent { DefaultHolder, Given };
    enum class Tint { ShowOneStepUp, Hide, Untouched };
    // Which message a failed creation gives: "Can't load popup with type: <T>" or
    // "Can't load popup from path: <path>".
    enum class Failure { ByType, ByPath };

    UI::PopupType type;
    Parent parentKind = Parent::DefaultHolder;
    Engine::Transform* parent = nullptr;
    Tint tint = Tint::Untouched;
    bool pathFromMap = true;
    std::optional<std::string> path;  // when not from the map
    // The plain show looks the path up before it looks for the holder; the others after.
    bool pathBeforeHolder = false;
    Failure failure = Failure::ByType;
    // Calls the popup's show and chains the caller's promise to its life-cycle promise: a then-handler that
    // resolves it, then a catch-handler that rejects it. Returns the end of that chain, on which the service
    // removes the popup (so the caller's continuations run while the popup is still on the stack).
    std::function<Engine::Promise<>(Core::BasePromisePopup&)> show;
};

// The one way the game opens modal popups. A popup is named by its class: its template's path comes from the
// service's popup table (or is given). The service creates it under the scene's PopupHolder (or a given
// parent), stacks it, moves the background tint, shows it and gives back a promise that follows the popup's
// own: when that settles, the caller's promise settles the same way, and then the popup leaves the stack and
// is destroyed. Failures to open reject the caller's promise with TovuException:
//   "Can't find popup default parent"      no active PopupHolder (shows that use the holder)
//   "Can't load popup with type: <T>"      no template (plain and parent shows, result shows)
//   "Can't load popup from path: <path>"   no template (data shows)
// where <T> is the popup class's full name ("Tovu.UI.QuitDialog").
//
//   auto popups = ServiceLocator::GetS<IPopupService>();
//   popups->CreateAndShowPopup<QuitDialog>();                                            // plain
//   popups->CreateAndShowPopup<MessagePopup, MessagePopupData>({"Title", "Text"});       // data, tinted
//   popups->CreateAndShowPopup<YesNoPopup, YesNoData, bool>(data).Then([](bool yes) {...});  // result
//
// The data and result types are always written out (they are never deduced from the argument), as above.
//
// Tint: the shows that use the holder raise it one step before creating the popup (the data show with
// supportTint false hides it instead); shows under a given parent leave it; every removal lowers it one step,
// hiding it when the stack empties; every failed open hides it.
class IPopupService : public Core::ServiceLocator::IGameService {
public:
    // ---- Creating without showing. Null when there is no template of T at the path (or by the table).
    template <class T>
    T* CreatePopup(const std::optional<std::string>& path, Engine::Transform* parent) {
        return static_cast<T*>(CreatePopupOfType(UI::PopupType::Of<T>(), path, parent));
    }
    template <class T>
    T* CreatePopup(Engine::Transform* parent) {
        return static_cast<T*>(
            CreatePopupOfType(UI::PopupType::Of<T>(), ResourcePathOf(UI::PopupType::Of<T>()), parent));
    }

    // ---- Removing. The top popup / the given one leaves the stack and is destroyed; the tint steps down.
    virtual void RemoveTopPopup() = 0;
    virtual void RemovePopup(Core::BasePromisePopup* popup) = 0;

    // ---- Showing.
    // Plain: under the holder, tinted, the path from the table.
    template <class T>
    Engine::Promise<> CreateAndShowPopup() {
        PopupShowRequest r =
            Request<T>(PopupShowRequest::Parent::DefaultHolder, nullptr,
                       PopupShowRequest::Tint::ShowOneStepUp, PopupShowRequest::Failure::ByType);
        r.pathBeforeHolder = true;
        return OpenPlain<T>(std::move(r));
    }
    // Under a given parent; the tint does not move.
    template <class T>
    Engine::Promise<> CreateAndShowPopup(Engine::Transform* parent) {
        return OpenPlain<T>(Request<T>(PopupShowRequest::Parent::Given, parent,
                                       PopupShowRequest::Tint::Untouched, PopupShowRequest::Failure::ByType));
    }
    // With data, from a given path under a given parent.
    template <class T, class PopupData>
    Engine::Promise<> CreateAndShowPopup(const std::optional<std::string>& path, Engine::Transform* parent,
                                         const std::type_identity_t<PopupData>& data) {
        PopupShowRequest r = Request<T>(PopupShowRequest::Parent::Given, parent,
                                        PopupShowRequest::Tint::Untouched, PopupShowRequest::Failure::ByPath);
        r.pathFromMap = false;
        r.path = path;
        return OpenWithData<T, PopupData>(std::move(r), data);
    }
    // With data under the holder: tinted, or with supportTint false no tint at all (even over tinted popups).
    template <class T, class PopupData>
    Engine::Promise<> CreateAndShowPopup(const std::type_identity_t<PopupData>& data,
                                         bool supportTint = true) {
        return OpenWithData<T, PopupData>(
            Request<T>(PopupShowRequest::Parent::DefaultHolder, nullptr,
                       supportTint ? PopupShowRequest::Tint::ShowOneStepUp : PopupShowRequest::Tint::Hide,
                       PopupShowRequest::Failure::ByPath),
            data);
    }
    template <class T, class PopupData>
    Engine::Promise<> CreateAndShowPopup(const std::type_identity_t<PopupData>& data,
                                         Engine::Transform* parent) {
        return OpenWithData<T, PopupData>(
            Request<T>(PopupShowRequest::Parent::Given, parent, PopupShowRequest::Tint::Untouched,
                       PopupShowRequest::Failure::ByPath),
            data);
    }
    // With data and a result.
    template <class T, class PopupData, class Result>
    Engine::Promise<Result> CreateAndShowPopup(const std::optional<std::string>& path,
                                               Engine::Transform* parent,
                                               const std::type_identity_t<PopupData>& data) {
        PopupShowRequest r = Request<T>(PopupShowRequest::Parent::Given, parent,
                                        PopupShowRequest::Tint::Untouched, PopupShowRequest::Failure::ByType);
        r.pathFromMap = false;
        r.path = path;
        return OpenWithResult<T, PopupData, Result>(std::move(r), data);
    }
    template <class T, class PopupData, class Result>
    Engine::Promise<Result> CreateAndShowPopup(const std::type_identity_t<PopupData>& data) {
        return OpenWithResult<T, PopupData, Result>(
            Request<T>(PopupShowRequest::Parent::DefaultHolder, nullptr,
                       PopupShowRequest::Tint::ShowOneStepUp, PopupShowRequest::Failure::ByType),
            data);
    }
    template <class T, class PopupData, class Result>
    Engine::Promise<Result> CreateAndShowPopup(const std::type_identity_t<PopupData>& data,
                                               Engine::Transform* parent) {
        return OpenWithResult<T, PopupData, Result>(
            Request<T>(PopupShowRequest::Parent::Given, parent, PopupShowRequest::Tint::Untouched,
                       PopupShowRequest::Failure::ByType),
            data);
    }

    // ---- The back key: false with no popup open. Otherwise the top popup's close button action (when it has
    // a close button) and true, so that while a popup is open the back key reaches nothing else.
    virtual bool HandleBackButton() = 0;
    virtual bool HasOpenPopups() const = 0;
    // A popup of class T is on the stack and alive.
    template <class T>
    bool IsOpen() const {
        for (Core::BasePromisePopup* popup : OpenPopups()) {
            if (dynamic_cast<T*>(popup) != nullptr) {
                return true;
            }
        }
        return false;
    }
    // `popup` is the top of the stack; false for an empty stack.
    template <class T>
    bool IsTopPopup(const T* popup) const {
        return popup != nullptr && TopPopup() == static_cast<const Core::BasePromisePopup*>(popup);
    }

    // ---- What the typed operations stand on.
    // Creates the popup of `type` from the template at `path` under `parent` and stacks it; null (nothing
    // changed) when there is no such template.
    virtual Core::BasePromisePopup* CreatePopupOfType(const UI::PopupType& type,
                                                      const std::optional<std::string>& path,
                                                      Engine::Transform* parent) = 0;
    // The table's template path for the type; none when it has no entry.
    virtual std::optional<std::string> ResourcePathOf(const UI::PopupType& type) const = 0;
    // Opens a popup as the request says; the failure when it could not be opened (nothing then stays on the
    // stack), null otherwise.
    virtual std::exception_ptr Open(const PopupShowRequest& request) = 0;
    // The live popups of the stack, bottom first.
    virtual std::vector<Core::BasePromisePopup*> OpenPopups() const = 0;
    // The top entry when it is alive; null otherwise.
    virtual const Core::BasePromisePopup* TopPopup() const = 0;

private:
    template <class T>
    static PopupShowRequest Request(PopupShowRequest::Parent parentKind, Engine::Transform* parent,
                                    PopupShowRequest::Tint tint, PopupShowRequest::Failure failure) {
        PopupShowRequest r;
        r.type = UI::PopupType::Of<T>();
        r.parentKind = parentKind;
        r.parent = parent;
        r.tint = tint;
        r.failure = failure;
        return r;
    }

    template <class R>
    Engine::Promise<R> Finish(PopupShowRequest& request, const Engine::Promise<R>& result) {
        if (std::exception_ptr failure = Open(request); failure && result.IsPending()) {
            result.Reject(failure);
        }
        return result;
    }

    template <class T>
    Engine::Promise<> OpenPlain(PopupShowRequest request) {
        static_assert(std::is_base_of_v<Core::PromisePopup<>, T>,
                      "the shows without data open a PromisePopup<>");
        Engine::Promise<> result;
        request.show = [result](Core::BasePromisePopup& popup) {
            return static_cast<T&>(popup)
                .ShowPopup()
                .Then([result] { result.Resolve(); })
                .Catch([result](const std::exception_ptr& e) { result.Reject(e); });
        };
        return Finish(request, result);
    }

    template <class T, class PopupData>
    Engine::Promise<> OpenWithData(PopupShowRequest request, const PopupData& data) {
        static_assert(std::is_base_of_v<Core::PromisePopup<PopupData>, T>,
                      "the data shows open a PromisePopup<PopupData>");
        Engine::Promise<> result;
        request.show = [result, data](Core::BasePromisePopup& popup) {
            return static_cast<T&>(popup)
                .ShowPopup(data)
                .Then([result] { result.Resolve(); })
                .Catch([result](const std::exception_ptr& e) { result.Reject(e); });
        };
        return Finish(request, result);
    }

    template <class T, class PopupData, class Result>
    Engine::Promise<Result> OpenWithResult(PopupShowRequest request, const PopupData& data) {
        static_assert(std::is_base_of_v<Core::PromisePopup<PopupData, Result>, T>,
                      "the result shows open a PromisePopup<PopupData, Result>");
        Engine::Promise<Result> result;
        request.show = [result, data](Core::BasePromisePopup& popup) {
            return static_cast<T&>(popup)
                .ShowPopup(data)
                .Then([result](const Result& value) { result.Resolve(value); })
                .Catch([result](const std::exception_ptr& e) { result.Reject(e); });
        };
        return Finish(request, result);
    }
};
TOVU_SERVICE_NAME(IPopupService)

}  // namespace Tovu::Services
