/*
 * Constructing the fixture fills the popup service's map with type-to-path rows, puts a back-key
 * listener into the scene and publishes the configuration and brag fakes through a newly
 * initialised service locator. A test then asks the service for a popup, lets one tick pass with
 * Open and gets the instance back in its own type. Watch turns a promise into flags a test can
 * read, while rejections without a handler gather as text in `unhandled`. The locator is static
 * state, so the destructor clears it.
 */
#pragma once

// The fixture of the surfaced message popups' tests (included only by *_test.cpp files): the popup scene with
// the popups' templates registered and listed in the popup table, the back key routed to the popup service as
// the game flow does, a scripted configuration and a brag service that records its shares.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "engine/async/Promise.h"
#include "engine/device/Input.h"
#include "engine/scene/Behaviour.h"
#include "flow/surfacing/AfterPartyPopup.h"
#include "flow/surfacing/ConnectionLostPopup.h"
#include "flow/surfacing/ForceUpdatePopup.h"
#include "flow/surfacing/GeneralMessagePopup.h"
#include "flow/surfacing/PiggySafeMessagePopup.h"
#include "flow/surfacing/SoftUpdatePopup.h"
#include "flow/surfacing/SurfacingPopupTemplates.h"
#include "server/config/IConfigService.h"
#include "server/testing/ScriptedConfigService.h"
#include "social/interfaces/IBragService.h"

namespace Tovu::Surfacing::Testing {

// Of the four shares only BragAfterParty keeps its argument; the others just settle. `fail` is
// read at each call, so a test sets it before the share it should break.
class FakeBrag : public Services::IBragService {
public:
    std::vector<std::string> afterParty;
    bool fail = false;
    Engine::Promise<> BragAttack(const std::string&, const std::string&) override { return Settled(); }
    Engine::Promise<> BragLoot(const std::string&, const std::string&) override { return Settled(); }
    Engine::Promise<> BragCovelComplete(const std::string&) override { return Settled(); }
    Engine::Promise<> BragAfterParty(const std::string& displayName) override {
        // Recorded before the outcome is chosen, so a share that fails still counts as attempted.
        afterParty.push_back(displayName);
        return Settled();
    }

private:
    // The promise is settled before the caller receives it, so callers attach their handlers to a
    // finished promise. A failure carries a runtime_error with the text "share failed".
    Engine::Promise<> Settled() const {
        Engine::Promise<> p;
        if (fail) {
            p.Reject(std::make_exception_ptr(std::runtime_error("share failed")));
        } else {
            p.Resolve();
        }
        return p;
    }
};

// Routes the back key to the popup service, as the game flow does.
class BackKeyRouter : public Engine::Behaviour {
public:
    // Update dereferences this without a check, so it must be set before the first frame.
    std::shared_ptr<Services::IPopupService> popups;

protected:
    void Update() override {
        if (Engine::Input::GetBackKeyDown()) {
            popups->HandleBackButton();
        }
    }
};

// Both members at their defaults mean that neither handler has run yet.
struct Seen {
    bool resolved = false;
    std::exception_ptr failure;
};

// The handlers share ownership of the result, so it outlives the promise and this call. Catch
// hangs on the promise that Then returns, so it also receives a rejection of `p` itself.
inline std::shared_ptr<Seen> Watch(const Engine::Promise<>& p) {
    auto seen = std::make_shared<Seen>();
    p.Then([seen] { seen->resolved = true; }).Catch([seen](const std::exception_ptr& e) {
        seen->failure = e;
    });
    return seen;
}

class SurfacingPopupsTest : public UI::Testing::PopupSceneTest {
protected:
    SurfacingPopupsTest() {
        user->displayName->value = "Mira";
        RegisterSurfacingPopupTemplates(user);
        // The keys come from the popup types themselves, so a renamed class cannot leave a stale
        // row behind.
        const std::vector<std::pair<std::string, std::string>> rows = {
            {UI::PopupType::Of<GeneralMessagePopup>().fullName, SurfacingPopupPaths::GeneralMessagePopup},
            {UI::PopupType::Of<AfterPartyPopup>().fullName, SurfacingPopupPaths::AfterPartyPopup},
            {UI::PopupType::Of<PiggySafeMessagePopup>().fullName, SurfacingPopupPaths::PiggySafeMessagePopup},
            {UI::PopupType::Of<Scripts::ConnectionLostPopup>().fullName,
             SurfacingPopupPaths::ConnectionLostPopup},
            {UI::PopupType::Of<Scripts::ForceUpdatePopup>().fullName, SurfacingPopupPaths::ForceUpdatePopup},
            {UI::PopupType::Of<Scripts::SoftUpdatePopup>().fullName, SurfacingPopupPaths::SoftUpdatePopup},
        };
        for (const auto& [type, path] : rows) {
            service->map->list.push_back({type, path});
        }
        // Held to the end of the constructor, so the router has its service before it wakes.
        Engine::SceneManager::BuildScope build;
        Engine::GameObject::Create("GameFlow", h.scene())->AddComponent<BackKeyRouter>()->popups = service;
        // Must precede the registrations, which go through Current().
        Services::ServiceLocator::Initialize();
        // Only the values a test sets; a key without one reads as the caller's default.
        config->defaultWhenMissing = true;
        Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);
        Services::ServiceLocator::Current()->Register<Services::IBragService>(brag);
        Engine::Promise<>::UnhandledRejection().Add(
            [this](const std::exception_ptr& e) { unhandled.push_back(Engine::DescribeException(e)); });
    }
    // This body runs before the base class is destroyed, so the locator is already cleared when
    // the harness `h` goes.
    ~SurfacingPopupsTest() override { Services::ServiceLocator::set_Current(nullptr); }

    template <class T>
    T* Top() const {
        // Null means either that no popup is open or that the last one is of another type; a
        // non-null result therefore proves both at once.
        return service->popups().empty() ? nullptr : dynamic_cast<T*>(service->popups().back().Get());
    }
    template <class T>
    T* Open() {
        // Nothing is requested here: the test must have asked for the popup already, and the tick
        // only lets that request take effect.
        h.Tick();
        return Top<T>();
    }

    // These initialisers run before the constructor body, which already writes to `user` and
    // registers `config` and `brag`.
    std::shared_ptr<User::UserModel> user = std::make_shared<User::UserModel>();
    std::shared_ptr<Tovu::Testing::ScriptedConfigService> config =
        std::make_shared<Tovu::Testing::ScriptedConfigService>();
    std::shared_ptr<FakeBrag> brag = std::make_shared<FakeBrag>();
    std::vector<std::string> unhandled;
};

}  // namespace Tovu::Surfacing::Testing
