#pragma once

// Support for the login view tests (included only by *_test.cpp files): a dialog scene with the popup
// service and the sign-in prompts, the login view built under its own canvas, and a record of the view's
// events.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"
#include "flow/login/LoginController.h"
#include "flow/login/LoginViewBuilder.h"
#include "social/popups/AreYouSureFacebookOnlyPopup.h"
#include "social/popups/AreYouSurePopupTemplates.h"
#include "social/popups/FbAreYouSurePopup.h"
#include "social/popups/FbAreYouSureWithApplePopup.h"

namespace Tovu::Login::Testing {

class LoginViewTest : public UI::Testing::PopupSceneTest {
protected:
    LoginViewTest() {
        Social::RegisterAreYouSurePopupTemplates();
        service->map->list.push_back({UI::PopupType::Of<Social::FbAreYouSurePopup>().fullName,
                                      Social::AreYouSurePopupPaths::FbAreYouSurePopup});
        service->map->list.push_back({UI::PopupType::Of<Social::FbAreYouSureWithApplePopup>().fullName,
                                      Social::AreYouSurePopupPaths::FbAreYouSureWithApplePopup});
    }

    // Builds the view under a canvas below the dialog canvas and records its events.
    void BuildView() {
        Engine::SceneManager::BuildScope build;
        Engine::Canvas* loading = Engine::UiFactory::CreateCanvas("LoadingCanvas", "Default", 0);
        controller = BuildLoginView(*loading->transform());
        ASSERT_NE(controller, nullptr);
        controller->LoginStarted.Add([this] { events.push_back("started"); });
        controller->LoginCancelled.Add([this] { events.push_back("cancelled"); });
        controller->LoginSuccess.Add([this] { events.push_back("success"); });
        controller->LoginError.Add([this](std::exception_ptr e) {
            events.push_back("error");
            lastError = e;
        });
    }

    Engine::Button* ViewButton(const std::string& name) const { return ButtonIn(controller, name); }
    static Engine::Button* ButtonIn(const Engine::Component* root, const std::string& name) {
        for (Engine::Button* b : root->GetComponentsInChildren<Engine::Button>(true)) {
            if (b->gameObject()->name() == name) {
                return b;
            }
        }
        return nullptr;
    }
    template <class T>
    T* TopPopup() const {
        return service->popups().empty() ? nullptr : dynamic_cast<T*>(service->popups().back().Get());
    }
    // Opens the prompt (a frame) and clicks the named button on it.
    template <class T>
    void AnswerPrompt(const std::string& button) {
        h.Tick();
        T* popup = TopPopup<T>();
        ASSERT_NE(popup, nullptr) << "no prompt open";
        Engine::Button* b = ButtonIn(popup, button);
        ASSERT_NE(b, nullptr) << button;
        Click(b);
    }
    bool ButtonsShown() const { return controller->buttons->activeInHierarchy(); }

    LoginController* controller = nullptr;
    std::vector<std::string> events;
    std::exception_ptr lastError;
};

}  // namespace Tovu::Login::Testing
