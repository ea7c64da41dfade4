#pragma once

// The fixture of the sign-in prompts' tests (included only by *_test.cpp files): the popup scene with the
// prompts' templates registered and listed in the popup table, the back key routed to the popup service as
// the game flow does, and a user manager over a fake game server client with nobody signed in.

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "engine/device/Input.h"
#include "engine/scene/Behaviour.h"
#include "server/api/ApiTestSupport.h"
#include "server/user/UserManager.h"
#include "social/popups/AreYouSureFacebookOnlyPopup.h"
#include "social/popups/AreYouSurePopupTemplates.h"
#include "social/popups/FbAreYouSurePopup.h"
#include "social/popups/FbAreYouSureWithApplePopup.h"

namespace Tovu::Social::Testing {

using Login::LoginMethod;

// Routes the back key to the popup service, as the game flow does.
class BackKeyRouter : public Engine::Behaviour {
public:
    std::shared_ptr<Services::IPopupService> popups;

protected:
    void Update() override {
        if (Engine::Input::GetBackKeyDown()) {
            popups->HandleBackButton();
        }
    }
};

struct Answer {
    std::optional<LoginMethod> method;
    std::exception_ptr failure;
};

inline std::shared_ptr<Answer> Watch(const Engine::Promise<LoginMethod>& p) {
    auto seen = std::make_shared<Answer>();
    p.Then([seen](LoginMethod m) { seen->method = m; }).Catch([seen](const std::exception_ptr& e) {
        seen->failure = e;
    });
    return seen;
}

class AreYouSurePopupsTest : public UI::Testing::PopupSceneTest {
protected:
    AreYouSurePopupsTest() {
        RegisterAreYouSurePopupTemplates(rewards);
        service->map->list.push_back(
            {UI::PopupType::Of<FbAreYouSurePopup>().fullName, AreYouSurePopupPaths::FbAreYouSurePopup});
        service->map->list.push_back({UI::PopupType::Of<FbAreYouSureWithApplePopup>().fullName,
                                      AreYouSurePopupPaths::FbAreYouSureWithApplePopup});
        service->map->list.push_back({UI::PopupType::Of<AreYouSureFacebookOnlyPopup>().fullName,
                                      AreYouSurePopupPaths::AreYouSureFacebookOnlyPopup});
        Engine::SceneManager::BuildScope build;
        Engine::GameObject::Create("GameFlow", h.scene())->AddComponent<BackKeyRouter>()->popups = service;
        api.auth->fail = true;  // nobody signed in unless a test says so
        Services::ServiceLocator::Current()->Register<Managers::UserManager>(users);
    }

    template <class T>
    T* Open() {
        h.Tick();
        return service->popups().empty() ? nullptr : dynamic_cast<T*>(service->popups().back().Get());
    }
    static Engine::Button* ButtonNamed(Engine::Component* popup, const std::string& name) {
        for (Engine::Button* b : popup->GetComponentsInChildren<Engine::Button>(true)) {
            if (b->gameObject()->name() == name) {
                return b;
            }
        }
        return nullptr;
    }
    std::shared_ptr<Answer> ShowPlain() {
        return Watch(service->CreateAndShowPopup<FbAreYouSurePopup, std::nullptr_t, LoginMethod>(nullptr));
    }
    std::shared_ptr<Answer> ShowWithApple() {
        return Watch(
            service->CreateAndShowPopup<FbAreYouSureWithApplePopup, std::nullptr_t, LoginMethod>(nullptr));
    }

    Services::API::Testing::FakeApi api;
    std::shared_ptr<Managers::UserManager> users = std::make_shared<Managers::UserManager>();
    std::shared_ptr<Core::VarType<Rewards::RewardItemList>> rewards =
        std::make_shared<Core::VarType<Rewards::RewardItemList>>();
};

}  // namespace Tovu::Social::Testing
