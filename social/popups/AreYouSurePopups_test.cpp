// The three sign-in prompts opened through the popup service from their registered templates, answered by
// their buttons, the close button and the back key.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/device/Input.h"
#include "engine/scene/Behaviour.h"
#include "server/api/ApiTestSupport.h"
#include "server/user/UserManager.h"
#include "social/popups/AreYouSureFacebookOnlyPopup.h"
#include "social/popups/AreYouSurePopupTemplates.h"
#include "social/popups/FbAreYouSurePopup.h"
#include "social/popups/FbAreYouSureWithApplePopup.h"

namespace Tovu::Social {
namespace {

using Login::LoginMethod;

// Routes the back key to the popup service, as the game flow does.
class BackKeyRouter : public Engine::Behaviour {
public:
    // Must be set before the first back key press: Update dereferences it without a null check.
    std::shared_ptr<Services::IPopupService> popups;

protected:
    void Update() override {
        // The key is polled, so a press is noticed only by an Update that runs while the key
        // counts as just pressed.
        if (Engine::Input::GetBackKeyDown()) {
            popups->HandleBackButton();
        }
    }
};

// The outcome of one prompt's promise, as recorded by Watch. While both members are empty the
// promise has not settled; an answer sets method and a rejection sets failure.
struct Answer {
    std::optional<LoginMethod> method;
    std::exception_ptr failure;
};

// Records how a promise settles without waiting for it. Both callbacks share ownership of the
// Answer, so it stays valid even if the test drops its own pointer first, as a test that ignores
// the result of ShowPlain does. Catch hangs on the promise returned by Then, which passes a
// rejection of the original on to it.
std::shared_ptr<Answer> Watch(const Engine::Promise<LoginMethod>& p) {
    auto seen = std::make_shared<Answer>();
    p.Then([seen](LoginMethod m) { seen->method = m; }).Catch([seen](const std::exception_ptr& e) {
        seen->failure = e;
    });
    return seen;
}

// The quantity is three times the base so that a test can tell which of the two a prompt reads: a
// base of 25 gives a quantity of 75, and the expected label is "+25".
std::shared_ptr<Rewards::RewardItem> Reward(const std::string& type, std::int64_t base) {
    auto r = std::make_shared<Rewards::RewardItem>();
    r->type = type;
    r->baseQuantity = base;
    r->quantity = base * 3;
    return r;
}

class AreYouSurePopupsTest : public UI::Testing::PopupSceneTest {
protected:
    // The members declared at the end of the class are built before this body runs, so rewards and
    // users already exist when they are handed over here.
    AreYouSurePopupsTest() {
        RegisterAreYouSurePopupTemplates(rewards);
        // Each entry links a popup's type name to the path constant of its template. A new prompt
        // needs both an entry here and a registered template before these tests can open it.
        service->map->list.push_back(
            {UI::PopupType::Of<FbAreYouSurePopup>().fullName, AreYouSurePopupPaths::FbAreYouSurePopup});
        service->map->list.push_back({UI::PopupType::Of<FbAreYouSureWithApplePopup>().fullName,
                                      AreYouSurePopupPaths::FbAreYouSureWithApplePopup});
        service->map->list.push_back({UI::PopupType::Of<AreYouSureFacebookOnlyPopup>().fullName,
                                      AreYouSurePopupPaths::AreYouSureFacebookOnlyPopup});
        Engine::SceneManager::BuildScope build;
        Engine::GameObject::Create("GameFlow", h.scene())->AddComponent<BackKeyRouter>()->popups = service;
        api.auth->fail = true;  // nobody signed in unless a test says so
        // The plain prompt looks the manager up in the locator when it awakes, so this has to
        // happen before a prompt is opened. The registered object is the fixture's own, which lets
        // a test flip isTovuLoggedIn and see the effect in the next prompt.
        Services::ServiceLocator::Current()->Register<Managers::UserManager>(users);
    }

    // Runs one frame, then returns the last popup in the service's list as a T. The result is null
    // when the list is empty or the last popup is of another type, so a test asserts on it before
    // use.
    template <class T>
    T* Open() {
        h.Tick();
        return service->popups().empty() ? nullptr : dynamic_cast<T*>(service->popups().back().Get());
    }
    // Compares the name of the game object that carries the button, not the button's label. The
    // first match wins, and no match gives null.
    static Engine::Button* ButtonNamed(Engine::Component* popup, const std::string& name) {
        for (Engine::Button* b : popup->GetComponentsInChildren<Engine::Button>(true)) {
            if (b->gameObject()->name() == name) {
                return b;
            }
        }
        return nullptr;
    }
    // Starts the prompt and returns the record that its later answer will fill; the popup itself
    // is fetched afterwards with Open. The nullptr is the prompt's data, whose type is
    // std::nullptr_t.
    std::shared_ptr<Answer> ShowPlain() {
        return Watch(service->CreateAndShowPopup<FbAreYouSurePopup, std::nullptr_t, LoginMethod>(nullptr));
    }
    std::shared_ptr<Answer> ShowWithApple() {
        return Watch(
            service->CreateAndShowPopup<FbAreYouSureWithApplePopup, std::nullptr_t, LoginMethod>(nullptr));
    }

    Services::API::Testing::FakeApi api;
    std::shared_ptr<Managers::UserManager> users = std::make_shared<Managers::UserManager>();
    // Shared with the templates registered in the constructor: a test that sets value before
    // opening the Facebook-only prompt sees it in that prompt's label.
    std::shared_ptr<Core::VarType<Rewards::RewardItemList>> rewards =
        std::make_shared<Core::VarType<Rewards::RewardItemList>>();
};

// Guards the shipped popup table against drifting from the code. It loads a separate service from
// the resources directory, because the fixture's own table is written by hand and would match
// whatever the code says.
TEST_F(AreYouSurePopupsTest, TheShippedTableNamesTheRegisteredTemplateOfEachPrompt) {
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const std::shared_ptr<UI::PopupService> loaded = UI::PopupService::Load();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->map, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Tovu.Social.FbAreYouSurePopup", AreYouSurePopupPaths::FbAreYouSurePopup},
        {"Tovu.Social.FbAreYouSureWithApplePopup", AreYouSurePopupPaths::FbAreYouSureWithApplePopup},
        {"Tovu.Social.AreYouSureFacebookOnlyPopup", AreYouSurePopupPaths::AreYouSureFacebookOnlyPopup},
    };
    for (const auto& [type, path] : expected) {
        EXPECT_EQ(loaded->map->GetResourcePath(type), std::optional<std::string>(path)) << type;
        // A correct table entry is not enough: its path must also have a template registered,
        // which the fixture's constructor has done.
        EXPECT_TRUE(Engine::TemplateRegistry::Shared().Has(path)) << path;
    }
    // The expected names above are literals, so this check links them to the name computed from
    // the type.
    EXPECT_EQ(UI::PopupType::Of<FbAreYouSurePopup>().fullName, "Tovu.Social.FbAreYouSurePopup");
}

// Each button of each prompt, clicked on screen, answers its method and the prompt leaves the stack.
TEST_F(AreYouSurePopupsTest, EachButtonAnswersItsMethod) {
    struct Case {
        std::string name;
        bool withApple;
        std::string button;
        LoginMethod expected;
    };
    const std::vector<Case> cases = {
        {"plain facebook", false, "FacebookButton", LoginMethod::Facebook},
        {"plain guest", false, "GuestButton", LoginMethod::Guest},
        {"apple facebook", true, "FacebookButton", LoginMethod::Facebook},
        {"apple apple", true, "AppleButton", LoginMethod::Apple},
        {"apple close", true, "CloseButton", LoginMethod::Guest},
    };
    for (const Case& c : cases) {
        auto seen = c.withApple ? ShowWithApple() : ShowPlain();
        // The two prompts are different types, so both branches are cast to the common Component
        // base; a prompt of the wrong type comes back as null and stops the test below.
        Engine::Component* popup = c.withApple
                                       ? static_cast<Engine::Component*>(Open<FbAreYouSureWithApplePopup>())
                                       : static_cast<Engine::Component*>(Open<FbAreYouSurePopup>());
        ASSERT_NE(popup, nullptr) << c.name;
        Engine::Button* button = ButtonNamed(popup, c.button);
        ASSERT_NE(button, nullptr) << c.name;
        // Shows that the answer comes from the click and not from opening the prompt.
        EXPECT_FALSE(seen->method.has_value()) << c.name;
        Click(button);
        EXPECT_EQ(seen->method, std::optional<LoginMethod>(c.expected)) << c.name;
        EXPECT_EQ(seen->failure, nullptr) << c.name;
        // The answer is checked straight after the click, but the empty stack only after a frame.
        // The next case relies on that empty stack, since Open takes the last popup.
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups()) << c.name;
    }
    EXPECT_TRUE(failures.empty());
}

// The plain prompt has no way out but its two buttons: the back key leaves it open and unanswered.
TEST_F(AreYouSurePopupsTest, ThePlainPromptIgnoresTheBackKey) {
    auto seen = ShowPlain();
    auto* popup = Open<FbAreYouSurePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CloseButton(), nullptr);
    PressBack();
    h.Tick();
    EXPECT_FALSE(seen->method.has_value());
    EXPECT_TRUE(service->IsOpen<FbAreYouSurePopup>());
    // Ignoring the back key must leave the prompt usable, so its guest button still settles the
    // same promise.
    Click(popup->guestConnect.Get());
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Guest));
}

// Follows the back key through the whole route: the router's Update, HandleBackButton, and the
// prompt's ClosePopupRequested, which answers Guest.
TEST_F(AreYouSurePopupsTest, TheBackKeyOnTheApplePromptAnswersGuest) {
    auto seen = ShowWithApple();
    ASSERT_NE(Open<FbAreYouSureWithApplePopup>(), nullptr);
    PressBack();
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Guest));
}

// The guest button reads "play" to a player not yet signed in to the server and "continue" to one who is.
TEST_F(AreYouSurePopupsTest, TheGuestButtonLabelFollowsTheServerSignIn) {
    // The service sign-in and the server flag are switched together here. The first pass expects
    // the play view alone, the second the continue view alone.
    for (const bool signedIn : {false, true}) {
        api.auth->fail = !signedIn;
        users->isTovuLoggedIn = signedIn;
        auto seen = ShowPlain();
        auto* popup = Open<FbAreYouSurePopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->playView->activeSelf(), !signedIn);
        EXPECT_EQ(popup->continueView->activeSelf(), signedIn);
        // The label is chosen once, when the prompt awakes, so each pass needs a new prompt; the
        // click and the tick clear away the old one first.
        Click(popup->fbConnect.Get());
        h.Tick();
    }
    // Signed in to the sign-in service but not to the game server still reads "play".
    api.auth->fail = false;
    users->isTovuLoggedIn = false;
    ShowPlain();
    auto* popup = Open<FbAreYouSurePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->playView->activeSelf());
    EXPECT_FALSE(popup->continueView->activeSelf());
}

TEST_F(AreYouSurePopupsTest, TheFacebookOnlyPromptShowsTheConnectSpinsAndKeepsTheGivenMethodOnClose) {
    // Only the first spins reward counts, by its base quantity: gold is skipped, 25 is taken, and
    // neither 99, the sum 124 nor the tripled quantity 75 may show.
    rewards->value = {Reward("gold", 5000), Reward("spins", 25), Reward("spins", 99)};
    auto seen = Watch(service->CreateAndShowPopup<AreYouSureFacebookOnlyPopup, LoginMethod, LoginMethod>(
        LoginMethod::Apple));
    auto* popup = Open<AreYouSureFacebookOnlyPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->previousMethod, LoginMethod::Apple);
    EXPECT_EQ(popup->rewardText->text(), "+25");
    // Closing hands back the method given as data. Apple is used because a prompt that fell back
    // to Guest would otherwise pass unnoticed.
    Click(popup->CloseButton());
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Apple));
    h.Tick();

    seen = Watch(service->CreateAndShowPopup<AreYouSureFacebookOnlyPopup, LoginMethod, LoginMethod>(
        LoginMethod::Guest));
    popup = Open<AreYouSureFacebookOnlyPopup>();
    ASSERT_NE(popup, nullptr);
    // A choice on the button overrides the given method: Guest went in and Facebook comes out.
    Click(popup->fbConnect.Get());
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Facebook));
    EXPECT_TRUE(failures.empty());
}

TEST_F(AreYouSurePopupsTest, SpinsRewardsIsZeroWithoutASpinsReward) {
    // The empty list and the list with only gold both give 0. Null entries are skipped, and the
    // third list shows that one at the front does not end the search: the spins behind it still
    // give 7.
    EXPECT_EQ(AreYouSureFacebookOnlyPopup::SpinsRewards({}), 0);
    EXPECT_EQ(AreYouSureFacebookOnlyPopup::SpinsRewards({nullptr, Reward("gold", 7)}), 0);
    EXPECT_EQ(AreYouSureFacebookOnlyPopup::SpinsRewards({nullptr, Reward("spins", 7)}), 7);

    // Without a model the prompt shows "+0" rather than failing.
    RegisterAreYouSurePopupTemplates(nullptr);
    auto seen = Watch(service->CreateAndShowPopup<AreYouSureFacebookOnlyPopup, LoginMethod, LoginMethod>(
        LoginMethod::Guest));
    auto* popup = Open<AreYouSureFacebookOnlyPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardText->text(), "+0");
    // The back key acts as a close here too, so the Guest passed in is returned.
    PressBack();
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Guest));
    EXPECT_TRUE(failures.empty());
}

// A second click after the answer (a double tap) changes nothing and fails nothing.
TEST_F(AreYouSurePopupsTest, ADoubleTapAnswersOnce) {
    auto seen = ShowWithApple();
    auto* popup = Open<FbAreYouSureWithApplePopup>();
    ASSERT_NE(popup, nullptr);
    // Both buttons are pressed directly with no tick between them, so the second press comes
    // before a frame can clear the answered prompt. Facebook is first and must remain the answer.
    popup->fbConnect->Press();
    popup->appleConnect->Press();
    EXPECT_EQ(seen->method, std::optional<LoginMethod>(LoginMethod::Facebook));
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Social
