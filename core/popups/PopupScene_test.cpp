// The popups of a running scene, driven only through the engine's input: three popups opened through the
// service, the back key and pointer presses closing them frame by frame, and the quit dialog answering the
// back key once no popup is open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/popups/PopupTesting.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Time.h"

namespace Tovu::UI::Testing {
namespace {

// What the game scene does with the back key: the popups first, and the quit dialog when none took it.
class BackKeyRouter : public Engine::Behaviour {
public:
    std::shared_ptr<Services::IPopupService> popups;
    int quitDialogsOpened = 0;

protected:
    void Update() override {
        if (!Engine::Input::GetBackKeyDown()) {
            return;
        }
        if (!popups->HandleBackButton()) {
            ++quitDialogsOpened;
            popups->CreateAndShowPopup<QuitDialog>();
        }
    }
};

// One caller's view of its popup: the result it got, and whether the popup was still the top of the stack
// (and not on its way out) when the result arrived.
struct Outcome {
    bool settled = false;
    bool hadResult = false;
    bool result = false;
    bool popupStillOnTop = false;
    std::int64_t frame = -1;
};

class PopupSceneFlowTest : public PopupSceneTest {
protected:
    PopupSceneFlowTest() {
        router = Engine::GameObject::Create("GameFlow", h.scene())->AddComponent<BackKeyRouter>();
        router->popups = service;
    }

    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (auto* popup : service->OpenPopups()) {
            out.push_back(popup->gameObject()->name());
        }
        return out;
    }

    BackKeyRouter* router = nullptr;
};

TEST_F(PopupSceneFlowTest, ThreePopupsTheBackKeyAndTheQuitDialog) {
    h.Tick();
    // 1. A message, a question with a close animation, an error: each through the service.
    auto message = std::make_shared<Outcome>();
    service->CreateAndShowPopup<MessagePopup, MessagePopupData>({"Welcome", "Spin to win"})
        .Then([this, message] {
            message->settled = true;
            message->popupStillOnTop = service->IsOpen<MessagePopup>() && Stack().back() == "MessagePopup";
            message->frame = Engine::Time::frameCount();
        });
    auto* messagePopup = dynamic_cast<MessagePopup*>(service->popups().back().Get());
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "MessagePopup"}));

    auto question = std::make_shared<Outcome>();
    service->CreateAndShowPopup<ChoicePopup, std::string, bool>("Keep playing?")
        .Then([this, question](bool yes) {
            question->settled = true;
            question->hadResult = true;
            question->result = yes;
            question->popupStillOnTop = Stack().back() == "ChoicePopup";
            question->frame = Engine::Time::frameCount();
        });
    auto* choice = dynamic_cast<ChoicePopup*>(service->popups().back().Get());
    ASSERT_NE(choice, nullptr);
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"MessagePopup", "[tint]", "ChoicePopup"}));

    auto error = std::make_shared<Outcome>();
    service->CreateAndShowPopup<ErrorPopupController>().Then([this, error] {
        error->settled = true;
        error->popupStillOnTop = Stack().back() == "ErrorPopup";
        error->frame = Engine::Time::frameCount();
    });
    h.Tick();
    // The tint sits one step below the newest popup.
    EXPECT_EQ(HolderChildren(),
              (std::vector<std::string>{"MessagePopup", "ChoicePopup", "[tint]", "ErrorPopup"}));
    EXPECT_EQ(holder->tintPosition, 2);
    EXPECT_EQ(popupOpenCount, 3);

    // 2. The back key closes the error popup at once: its caller hears first, then it leaves.
    PressBack();
    EXPECT_TRUE(error->settled);
    EXPECT_TRUE(error->popupStillOnTop);
    EXPECT_EQ(error->frame, Engine::Time::frameCount());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MessagePopup", "ChoicePopup"}));
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"MessagePopup", "[tint]", "ChoicePopup"}))
        << "destroyed at the end of the frame, the tint one step down";

    // 3. The back key starts the question's close animation; the popup resolves false once it has played.
    PressBack();
    const std::int64_t backFrame = Engine::Time::frameCount();
    EXPECT_FALSE(question->settled) << "the close animation has only been triggered";
    EXPECT_EQ(choice->animator->GetCurrentStateName(0), "Base Layer.closing");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MessagePopup", "ChoicePopup"}));
    // Closing lasts 0.25 s: 15 frames of 1/60 s from the back key's frame; the wait sees "closed" in the
    // routine step of the frame after the animator reached it.
    while (!question->settled && Engine::Time::frameCount() < backFrame + 30) {
        h.Tick();
        if (!question->settled) {
            EXPECT_TRUE(service->IsTopPopup(choice)) << "frame " << Engine::Time::frameCount();
        }
    }
    ASSERT_TRUE(question->settled);
    EXPECT_EQ(question->frame - backFrame, 15);
    EXPECT_TRUE(question->hadResult);
    EXPECT_FALSE(question->result);
    EXPECT_TRUE(question->popupStillOnTop);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MessagePopup"}));
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "MessagePopup"}));

    // 4. A press on the message's OK button closes the last popup and hides the tint.
    ASSERT_NE(messagePopup, nullptr);
    Click(messagePopup->btnOK.Get());
    EXPECT_TRUE(message->settled);
    EXPECT_TRUE(message->popupStillOnTop);
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"(tint)"}));

    // 5. With no popup open the back key opens the quit dialog; a second press closes it again.
    PressBack();
    EXPECT_EQ(router->quitDialogsOpened, 1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"QuitDialog"}));
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "QuitDialog"}));
    PressBack();
    EXPECT_EQ(router->quitDialogsOpened, 1);
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    h.Tick();
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"(tint)"}));

    // 6. Once more, and its yes button quits.
    PressBack();
    auto* quit = dynamic_cast<QuitDialog*>(service->popups().back().Get());
    ASSERT_NE(quit, nullptr);
    h.Tick();
    Click(quit->btnYes.Get());
    EXPECT_TRUE(h.engine().hasQuit());
    EXPECT_TRUE(failures.empty());
}

TEST_F(PopupSceneFlowTest, APressOnTheTintOrTheLowerPopupDoesNotReachThePopupBelow) {
    h.Tick();
    auto lower = std::make_shared<Outcome>();
    service->CreateAndShowPopup<ChoicePopup, std::string, bool>("Lower").Then([lower](bool yes) {
        lower->settled = true;
        lower->result = yes;
    });
    auto* lowerPopup = dynamic_cast<ChoicePopup*>(service->popups().back().Get());
    service->CreateAndShowPopup<CountPopup, int>(1);
    h.Tick();
    Click(lowerPopup->btnYes.Get());
    EXPECT_FALSE(lower->settled) << "the newer popup's root and the tint take the press";
    service->RemoveTopPopup();
    h.Tick();
    Click(lowerPopup->btnYes.Get());
    EXPECT_TRUE(lower->settled);
    EXPECT_TRUE(lower->result);
}

}  // namespace
}  // namespace Tovu::UI::Testing
