/*
 * Gives a test a popup scene whose user, gifts, preferences, links and loading events it can
 * change or watch. The constructor fills `assets` from the fixture's own objects; Make then
 * registers the templates with a copy of them, builds one and lets the test adjust the popup
 * before it wakes. Find reaches the widgets by name, and Watch records how a promise settles.
 */
#pragma once

// Shared pieces of the side menu tests (included only by *_test.cpp files): a running engine with a dialog
// canvas and a popup service whose table names the side menu's popups, the templates registered with a
// player, stored switches, links and a server client over a fake transport.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "engine/async/Promise.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "flow/menu/EditGuestPopup.h"
#include "flow/menu/SettingsPopup.h"
#include "flow/menu/SideMenuController.h"
#include "flow/menu/SideMenuPopupTemplates.h"
#include "server/api/ApiTestSupport.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::SideMenu::Testing {

// Whether a show settled, and how.
template <class T>
struct Outcome {
    bool resolved = false;
    bool rejected = false;
    // Stays value-initialised until `resolved` is true, so T must be default constructible.
    T value{};
};
// A promise of void has no result, and a member of type void would not compile.
template <>
struct Outcome<void> {
    bool resolved = false;
    bool rejected = false;
};

// Both callbacks and the caller share the returned outcome, so it stays valid when the promise
// settles after the test has let go of it. Neither flag is set while the promise is pending.
template <class T>
std::shared_ptr<Outcome<T>> Watch(const Engine::Promise<T>& promise) {
    auto seen = std::make_shared<Outcome<T>>();
    if constexpr (std::is_void_v<T>) {
        promise.Then([seen] { seen->resolved = true; },
                     [seen](const std::exception_ptr&) { seen->rejected = true; });
    } else {
        promise.Then(
            [seen](const T& v) {
                seen->resolved = true;
                seen->value = v;
            },
            [seen](const std::exception_ptr&) { seen->rejected = true; });
    }
    return seen;
}

class SideMenuSceneTest : public UI::Testing::PopupSceneTest {
protected:
    SideMenuSceneTest() {
        config->defaultWhenMissing = true;
        Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);
        user->displayName->value = "Robin";
        user->profileImageUrl->value = "https://pics.test/b.png";
        user->userStateConfig->value.uid = "uid-4711";
        assets.userModel = user;
        assets.userGiftsModel = gifts;
        assets.userPrefs = prefs;
        assets.webLinks = links;
        assets.apiService = api.api;
        assets.startLoading = startLoading;
        assets.stopLoading = stopLoading;
        assets.configService = config;
        // Both listeners append to one list, which keeps the order of starts and stops: an id of
        // "save" gives "start save", then "stop save". An argument that is not a std::string makes
        // any_cast throw.
        startLoading->RegisterListener(
            [this](const std::any& id) { loading.push_back("start " + std::any_cast<std::string>(id)); });
        stopLoading->RegisterListener(
            [this](const std::any& id) { loading.push_back("stop " + std::any_cast<std::string>(id)); });
        // The hook is reached through a static call and captures this fixture, so the destructor
        // has to remove it by its key.
        unhandledKey = Engine::Promise<>::UnhandledRejection().Add(
            [this](const std::exception_ptr& e) { unhandled.push_back(Engine::DescribeException(e)); });
        service->map->list.push_back(
            {UI::PopupType::Of<SideMenuController>().fullName, SideMenuPopupPaths::SideMenu});
        service->map->list.push_back(
            {UI::PopupType::Of<SettingsPopup>().fullName, SideMenuPopupPaths::SettingsPopup});
        service->map->list.push_back(
            {UI::PopupType::Of<EditGuestPopup>().fullName, SideMenuPopupPaths::EditGuestPopup});
    }
    ~SideMenuSceneTest() override { Engine::Promise<>::UnhandledRejection().Remove(unhandledKey); }

    // Copies `assets` as they are now, so a test must replace an entry before calling this or
    // Make.
    void RegisterTemplates() { RegisterSideMenuPopupTemplates(assets); }

    // The template made under the canvas with `prepare` run on its popup before it wakes.
    template <class T, class F>
    T* Make(const char* path, F prepare) {
        RegisterTemplates();
        // This outer scope is still open when Instantiate returns, which keeps the popup asleep
        // until `prepare` has run.
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* root = Engine::TemplateRegistry::Shared().Instantiate(path, canvas->transform());
        T* popup = root->GetComponent<T>();
        prepare(*popup);
        return popup;
    }
    template <class T>
    T* Make(const char* path) {
        return Make<T>(path, [](T&) {});
    }

    // The object of that name below the popup's root.
    template <class C = Engine::Component>
    static C* Find(Engine::Component* popup, const std::string& name) {
        // Null when no object has the name or when the first one that has it lacks a C; later
        // objects of the same name are not tried.
        Engine::GameObject* found = FindIn(popup->transform(), name);
        return found ? found->GetComponent<C>() : nullptr;
    }
    // Searches depth first, testing an object before its children, so the start object itself can
    // match.
    static Engine::GameObject* FindIn(Engine::Transform* t, const std::string& name) {
        if (t->gameObject()->name() == name) {
            return t->gameObject();
        }
        for (int i = 0; i < t->childCount(); ++i) {
            if (Engine::GameObject* found = FindIn(t->GetChild(i), name)) {
                return found;
            }
        }
        return nullptr;
    }

    Services::API::Testing::FakeApi api;
    std::shared_ptr<Tovu::Testing::ScriptedConfigService> config =
        std::make_shared<Tovu::Testing::ScriptedConfigService>();
    std::shared_ptr<User::UserModel> user = std::make_shared<User::UserModel>();
    std::shared_ptr<SideMenuController::GiftsModel> gifts =
        std::make_shared<SideMenuController::GiftsModel>();
    std::shared_ptr<User::UserPrefsConfig> prefs = std::make_shared<User::UserPrefsConfig>();
    std::shared_ptr<Services::API::WebLinks> links = std::make_shared<Services::API::WebLinks>();
    std::shared_ptr<Core::Events::GameEventArg> startLoading = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> stopLoading = std::make_shared<Core::Events::GameEventArg>();
    SideMenuTemplateAssets assets;
    std::vector<std::string> loading;
    std::vector<std::string> unhandled;
    Engine::DelegateKey unhandledKey;
};

}  // namespace Tovu::SideMenu::Testing
