/*
 * Builds popups in code: a builder assembles a GameObject tree, wires the popup component's
 * references and returns the root, and the template registry finds that builder by path. The
 * fixture registers the templates, builds the scene and then fills the service's table with type
 * names and the same paths, so a popup class leads to its builder through its path. Tests drive
 * the result with queued input and harness ticks, then read the counters, the failure list and the
 * holder's children.
 */
#pragma once

// Shared pieces of the popup tests (included only by *_test.cpp files): test popups, their templates and a
// scene with a dialog canvas, a popup holder and its tint.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/popups/ErrorPopupController.h"
#include "core/popups/FrameworkPopupTemplates.h"
#include "core/popups/MessagePopup.h"
#include "core/popups/PopupHolder.h"
#include "core/popups/PopupService.h"
#include "core/popups/PromisePopup.h"
#include "core/popups/QuitDialog.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Console.h"
#include "engine/device/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::UI::Testing {

// A close animation: "open" until the "close" trigger, 0.25 s of "closing", then "closed".
inline constexpr const char* kCloseController = R"({
  "parameters": [{"name": "close", "type": "Trigger"}],
  "layers": [{"defaultState": "open", "states": [
    {"name": "open", "loop": true,
     "transitions": [{"to": "closing", "conditions": [{"parameter": "close", "mode": "If"}]}]},
    {"name": "closing", "length": 0.25, "transitions": [{"to": "closed", "exitTime": 1}]},
    {"name": "closed", "loop": true}
  ]}]
})";

// A yes/no question with a result. Yes resolves true at once; the close button and the back key play the
// close animation (when the template has an animator) and then resolve false.
class ChoicePopup : public Core::PromisePopup<std::string, bool> {
public:
    // OnAwake reads this once to attach the click handler, so it must be assigned before the popup
    // awakes; a button set later gets no handler.
    Engine::Ref<Engine::Button> btnYes;
    Engine::Ref<Engine::Text> question;
    int awakeCount = 0;
    // Written even when the popup has no question label, so a test can check the delivered data
    // without a view.
    std::string shownQuestion;

    void Answer(bool yes) { Resolve(yes); }

protected:
    void OnAwake() override {
        ++awakeCount;
        if (Engine::Button* yes = btnYes.Get()) {
            // The handler keeps a Ref and asks it again at click time instead of holding a raw
            // this, because the button's callback may run when the popup can no longer be reached.
            yes->onClick.Add([self = Engine::Ref<ChoicePopup>(this)] {
                if (ChoicePopup* popup = self.Get()) {
                    popup->Answer(true);
                }
            });
        }
    }
    void HandlePopupData(const std::string& data) override {
        shownQuestion = data;
        if (Engine::Text* label = question.Get()) {
            label->set_text(data);
        }
    }
    void ClosePopupRequested() override {
        // The answer waits in the continuation, so the caller's promise stays pending while the
        // close animation plays.
        AnimateClose().Then([self = Engine::Ref<ChoicePopup>(this)] {
            if (ChoicePopup* popup = self.Get()) {
                popup->Answer(false);
            }
        });
    }
};

// A popup that does not override ClosePopupRequested: its close button and the back key do nothing. Tests
// settle it by hand; it can also wait on its promise timer.
class SilentPopup : public Core::PromisePopup<> {
public:
    void Finish() { ResolveLifeCycle(); }
    void Fail(const std::string& why) { RejectLifeCycle(std::make_exception_ptr(std::runtime_error(why))); }
    void ResolveAfter(float seconds) {
        promiseTimer.WaitFor(seconds).Then([self = Engine::Ref<SilentPopup>(this)] {
            if (SilentPopup* popup = self.Get()) {
                popup->Finish();
            }
        });
    }
    int opens = 0;
    int updates = 0;
    // Overwritten at each update, so it is neither a sum nor a maximum: two waits pending at one
    // update and none at the next give 2, then 0. It is also 0 before the first update; check
    // updates to tell the cases apart.
    std::size_t pendingWaitsSeenInUpdate = 0;

protected:
    void OnAwake() override {}
    void HandlePopupOpen() override { ++opens; }
    void OnUpdate() override {
        ++updates;
        pendingWaitsSeenInUpdate = promiseTimer.PendingCount();
    }
};

// A popup with data that refuses negative counts while it fills its view.
class CountPopup : public Core::PromisePopup<int> {
public:
    int shown = 0;
    void Finish() { Resolve(); }

protected:
    void OnAwake() override {}
    // The check comes before the write, so a refused count leaves shown as it was: 0 is accepted,
    // while -1 throws and a fresh popup still shows 0.
    void HandlePopupData(const int& data) override {
        if (data < 0) {
            throw std::invalid_argument("a count cannot be negative");
        }
        shown = data;
    }
    void ClosePopupRequested() override { Resolve(); }
};

// Registration and the fixture's table both use these constants, which keeps the two spellings
// equal. Choice, SilentWithCloseButton and NoPopupComponent have no row in that table, so a test
// that wants them must name the path itself.
struct TestPopupPaths {
    static constexpr const char* Choice = "Tests/ChoicePopup";
    static constexpr const char* AnimatedChoice = "Tests/AnimatedChoicePopup";
    static constexpr const char* Silent = "Tests/SilentPopup";
    static constexpr const char* SilentWithCloseButton = "Tests/SilentPopupWithCloseButton";
    static constexpr const char* Count = "Tests/CountPopup";
    static constexpr const char* NoPopupComponent = "Tests/NotAPopup";
};

inline Engine::GameObject* BuildChoice(Engine::Transform* parent, bool animated) {
    // Declared first so that it lasts until the function returns and spans the wiring below.
    // ChoicePopup::OnAwake needs btnYes, which is set only after AddComponent has returned, so
    // keep the assignments inside this scope.
    Engine::SceneManager::BuildScope build;
    Engine::GameObject* root = Engine::GameObject::CreateUI("ChoicePopup", parent);
    Engine::UiFactory::Stretch(*root->rectTransform());
    // Alpha 0 makes this full-size image invisible; only the 400 by 300 panel is seen.
    root->AddComponent<Engine::Image>()->set_color(Engine::Color(0, 0, 0, 0));
    Engine::Image* panel = Engine::UiFactory::CreateImage("Panel", root->transform(), Engine::Vec2(400, 300),
                                                          Engine::Color::White());
    Engine::Text* question = Engine::UiFactory::CreateText("Question", panel->transform(), "", 30);
    Engine::Button* yes =
        Engine::UiFactory::CreateButton("Yes", panel->transform(), Engine::Vec2(120, 60), "Yes");
    // Measured from the panel's centre, Yes spans -140 to -20 and No 20 to 140, a gap of 40. They
    // must not overlap, since Click aims at a button's centre.
    yes->gameObject()->rectTransform()->set_anchoredPosition(Engine::Vec2(-80, -100));
    Engine::Button* no =
        Engine::UiFactory::CreateButton("No", panel->transform(), Engine::Vec2(120, 60), "No");
    no->gameObject()->rectTransform()->set_anchoredPosition(Engine::Vec2(80, -100));
    auto* popup = root->AddComponent<ChoicePopup>();
    popup->btnYes = yes;
    popup->question = question;
    // No has no click handler of its own here: as the close button it takes the
    // ClosePopupRequested path, which ends in Answer(false).
    popup->closeButton = no;
    if (animated) {
        auto* animator = root->AddComponent<Engine::Animator>();
        // An exitTime of 1 means one whole pass of the state, so "closing" is left after 1 x 0.25
        // s = 0.25 s.
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kCloseController));
        popup->animator = animator;
    }
    return root;
}

inline Engine::GameObject* BuildSilent(Engine::Transform* parent, bool withCloseButton) {
    Engine::SceneManager::BuildScope build;
    Engine::GameObject* root = Engine::GameObject::CreateUI("SilentPopup", parent);
    Engine::UiFactory::Stretch(*root->rectTransform());
    auto* popup = root->AddComponent<SilentPopup>();
    if (withCloseButton) {
        popup->closeButton =
            Engine::UiFactory::CreateButton("Close", root->transform(), Engine::Vec2(80, 80), "X");
    }
    return root;
}

// The fixture's constructor calls this, so it runs again for each test and may register the same
// paths repeatedly.
inline void RegisterTestPopupTemplates() {
    auto& registry = Engine::TemplateRegistry::Shared();
    // The lambda fixes the animated flag, because the registry calls a template with the parent
    // alone.
    registry.Register(TestPopupPaths::Choice, [](Engine::Transform* p) { return BuildChoice(p, false); });
    registry.Register(TestPopupPaths::AnimatedChoice,
                      [](Engine::Transform* p) { return BuildChoice(p, true); });
    registry.Register(TestPopupPaths::Silent, [](Engine::Transform* p) { return BuildSilent(p, false); });
    registry.Register(TestPopupPaths::SilentWithCloseButton,
                      [](Engine::Transform* p) { return BuildSilent(p, true); });
    registry.Register(TestPopupPaths::Count, [](Engine::Transform* p) {
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* root = Engine::GameObject::CreateUI("CountPopup", p);
        root->AddComponent<CountPopup>();
        return root;
    });
    registry.Register(TestPopupPaths::NoPopupComponent,
                      [](Engine::Transform* p) { return Engine::GameObject::CreateUI("NotAPopup", p); });
}

// A PopupHolder filling `parent`, with its hidden tint as the mask it shows behind popups.
inline Core::UI::PopupHolder* MakeTintedPopupHolder(Engine::Transform* parent) {
    // Opens no BuildScope itself; BuildDialogScene calls it inside one, which also covers the mask
    // assignment at the end.
    Engine::GameObject* holderObject = Engine::GameObject::CreateUI("PopupHolder", parent);
    Engine::UiFactory::Stretch(*holderObject->rectTransform());
    auto* holder = holderObject->AddComponent<Core::UI::PopupHolder>();
    // The empty size does not matter, as Stretch then fits the tint to the holder.
    Engine::Image* tint = Engine::UiFactory::CreateImage("Tint", holderObject->transform(), Engine::Vec2(),
                                                         Engine::Color(0, 0, 0, 0.6f));
    Engine::UiFactory::Stretch(*tint->rectTransform());
    tint->gameObject()->SetActive(false);
    holder->mask = tint->gameObject();
    return holder;
}

// A running engine with a dialog canvas, a PopupHolder with its tint, the framework's and the tests' popup
// templates and a popup service whose table names them (ChoicePopup by its animated template).
class PopupSceneTest : public ::testing::Test {
protected:
    PopupSceneTest() {
        // Attached before the rest of the setup, so exceptions reported during it are recorded
        // too.
        Engine::Console::UnhandledException().Add(
            [this](const std::exception_ptr& e, const std::string& where) {
                failures.push_back(where + ": " + Engine::DescribeException(e));
            });
        RegisterFrameworkPopupTemplates();
        RegisterTestPopupTemplates();
        BuildDialogScene();

        service = std::make_shared<PopupService>();
        service->restartEvent = restart;
        service->popupOpenEvent = popupOpened;
        service->map = std::make_shared<PopupsTypeToResource>();
        // Type names come from PopupType::Of, the same source a lookup by class uses. The first
        // matching row wins, so to send a class to another template change its row; appending a
        // second one has no effect.
        service->map->list = {
            {PopupType::Of<ErrorPopupController>().fullName, FrameworkPopupPaths::ErrorPopup},
            {PopupType::Of<MessagePopup>().fullName, FrameworkPopupPaths::MessagePopup},
            {PopupType::Of<QuitDialog>().fullName, FrameworkPopupPaths::QuitDialog},
            {PopupType::Of<ChoicePopup>().fullName, TestPopupPaths::AnimatedChoice},
            {PopupType::Of<SilentPopup>().fullName, TestPopupPaths::Silent},
            {PopupType::Of<CountPopup>().fullName, TestPopupPaths::Count},
        };
        // The raw pointer shares no ownership, so the service must still be alive when restart is
        // raised.
        restart->RegisterListener(service.get(), &PopupService::CloseAllPopups);
        popupOpened->RegisterListener([this] { ++popupOpenCount; });
    }

    void BuildDialogScene() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("DialogCanvas", "Default", 100);
        holder = MakeTintedPopupHolder(canvas->transform());
        mask = holder->mask.Get();
        // A sibling of the holder for popups opened elsewhere; its children do not appear in
        // HolderChildren.
        other = Engine::GameObject::CreateUI("OtherParent", canvas->transform());
        Engine::UiFactory::Stretch(*other->rectTransform());
    }

    // The names of the holder's children in sibling order, the tint as "[tint]" when it shows, "(tint)" when
    // hidden.
    std::vector<std::string> HolderChildren() const {
        std::vector<std::string> out;
        Engine::Transform* t = holder->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            Engine::GameObject* child = t->GetChild(i)->gameObject();
            // Compared by identity, not by name, so a popup called "Tint" is still listed by name.
            // A hidden tint followed by a choice popup gives "(tint)", "ChoicePopup".
            if (child == mask) {
                out.push_back(child->activeSelf() ? "[tint]" : "(tint)");
            } else {
                out.push_back(child->name());
            }
        }
        return out;
    }

    // Uses the world position as a screen point without conversion, which relies on a canvas whose
    // world units are screen pixels.
    static Engine::Vec2 ScreenPointOf(const Engine::Component* c) {
        return c->gameObject()->rectTransform()->WorldRect().center();
    }
    // Press and release over the button: two frames.
    void Click(const Engine::Component* button) {
        // Read once before the first frame, so the release lands on the same spot even if the
        // press moves or destroys the button.
        const Engine::Vec2 at = ScreenPointOf(button);
        Engine::Input::QueuePointerDown(at);
        h.Tick();
        Engine::Input::QueuePointerUp(at);
        h.Tick();
    }
    void PressBack() {
        Engine::Input::QueueKeyPress(Engine::KeyCode::Escape);
        h.Tick();
    }

    static std::string MessageOf(const std::exception_ptr& e) { return Engine::DescribeException(e); }

    // Declared first, so the engine exists before the other members and outlives them.
    Engine::EngineHarness h;
    std::vector<std::string> failures;
    // Created before the constructor body runs; the service holds the same object, so a test
    // raising it reaches the service.
    std::shared_ptr<Core::Events::GameEvent> restart = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEvent> popupOpened = std::make_shared<Core::Events::GameEvent>();
    int popupOpenCount = 0;
    // These four pointers are borrowed from the scene and filled by BuildDialogScene; the fixture
    // does not delete them.
    Engine::Canvas* canvas = nullptr;
    Core::UI::PopupHolder* holder = nullptr;
    Engine::GameObject* mask = nullptr;
    Engine::GameObject* other = nullptr;
    std::shared_ptr<PopupService> service;
};

}  // namespace Tovu::UI::Testing
