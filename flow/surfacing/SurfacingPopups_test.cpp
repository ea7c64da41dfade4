/*
 * Runs the message popups in a test scene, from opening through clicks or the back key to the
 * outcome of their promise. The fixture registers the templates and table rows, puts a back key
 * router in the scene and supplies a scripted config and a fake brag service through the service
 * locator. A test typically opens a popup through the service, keeps the outcome in a Seen, ticks
 * once to find the popup on top and then acts on it. Closing shows in two stages: the promise
 * resolves at once, and the popup has left the service after the next tick.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "engine/async/Promise.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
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

namespace Tovu::Surfacing {
namespace {

using Scripts::ConnectionLostPopup;
using Scripts::ForceUpdatePopup;
using Scripts::SoftUpdatePopup;

// Stands in for the brag service: it keeps the names passed to BragAfterParty in call order, while
// the other brags only settle.
class FakeBrag : public Services::IBragService {
public:
    std::vector<std::string> afterParty;
    // Read at each call, so a test can set it after the fixture is built; it makes all four brags
    // reject.
    bool fail = false;
    Engine::Promise<> BragAttack(const std::string&, const std::string&) override { return Settled(); }
    Engine::Promise<> BragLoot(const std::string&, const std::string&) override { return Settled(); }
    Engine::Promise<> BragCovelComplete(const std::string&) override { return Settled(); }
    Engine::Promise<> BragAfterParty(const std::string& displayName) override {
        afterParty.push_back(displayName);
        return Settled();
    }

private:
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
    // Must be set before the first Update that sees the back key down, since that call goes
    // straight through it.
    std::shared_ptr<Services::IPopupService> popups;

protected:
    void Update() override {
        if (Engine::Input::GetBackKeyDown()) {
            popups->HandleBackButton();
        }
    }
};

// Outcome of a watched promise: while it is pending, resolved is false and failure is null, so a
// test can tell pending, resolved and rejected apart.
struct Seen {
    bool resolved = false;
    std::exception_ptr failure;
};

// Both callbacks hold a share of the Seen, so it stays valid however late the promise settles,
// even if the test has dropped its own pointer.
std::shared_ptr<Seen> Watch(const Engine::Promise<>& p) {
    auto seen = std::make_shared<Seen>();
    p.Then([seen] { seen->resolved = true; }).Catch([seen](const std::exception_ptr& e) {
        seen->failure = e;
    });
    return seen;
}

class SurfacingPopupsTest : public UI::Testing::PopupSceneTest {
protected:
    // The members are initialised before this body runs, so it can hand out the user, config and
    // brag objects that tests later change through the same pointers.
    SurfacingPopupsTest() {
        user->displayName->value = "Mira";
        RegisterSurfacingPopupTemplates(user);
        // The type's full name is the key the service looks up, and the path leads to the builder
        // registered just above; a popup needs both to open.
        const std::vector<std::pair<std::string, std::string>> rows = {
            {UI::PopupType::Of<GeneralMessagePopup>().fullName, SurfacingPopupPaths::GeneralMessagePopup},
            {UI::PopupType::Of<AfterPartyPopup>().fullName, SurfacingPopupPaths::AfterPartyPopup},
            {UI::PopupType::Of<PiggySafeMessagePopup>().fullName, SurfacingPopupPaths::PiggySafeMessagePopup},
            {UI::PopupType::Of<ConnectionLostPopup>().fullName, SurfacingPopupPaths::ConnectionLostPopup},
            {UI::PopupType::Of<ForceUpdatePopup>().fullName, SurfacingPopupPaths::ForceUpdatePopup},
            {UI::PopupType::Of<SoftUpdatePopup>().fullName, SurfacingPopupPaths::SoftUpdatePopup},
        };
        for (const auto& [type, path] : rows) {
            service->map->list.push_back({type, path});
        }
        // Keeps the router from waking until the constructor ends, by which time its popups
        // pointer is set.
        Engine::SceneManager::BuildScope build;
        Engine::GameObject::Create("GameFlow", h.scene())->AddComponent<BackKeyRouter>()->popups = service;
        // Comes before Current() is used, as the registrations below go into the locator set up
        // here.
        Services::ServiceLocator::Initialize();
        // Only the values a test sets; a key without one reads as the caller's default.
        config->defaultWhenMissing = true;
        Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);
        Services::ServiceLocator::Current()->Register<Services::IBragService>(brag);
        // Collects as text the rejections that no one handled, so a test can search them for a
        // message such as "share failed".
        Engine::Promise<>::UnhandledRejection().Add(
            [this](const std::exception_ptr& e) { unhandled.push_back(Engine::DescribeException(e)); });
    }
    // Clears the global locator so that the next test does not find this one's config and brag
    // services.
    ~SurfacingPopupsTest() override { Services::ServiceLocator::set_Current(nullptr); }

    // Gives null both when nothing is open and when the last popup in the list is of another type,
    // so one null check covers both.
    template <class T>
    T* Top() const {
        return service->popups().empty() ? nullptr : dynamic_cast<T*>(service->popups().back().Get());
    }
    // Ticks one frame first, so it suits a popup that was just requested; Top looks without moving
    // time on.
    template <class T>
    T* Open() {
        h.Tick();
        return Top<T>();
    }

    std::shared_ptr<User::UserModel> user = std::make_shared<User::UserModel>();
    std::shared_ptr<Tovu::Testing::ScriptedConfigService> config =
        std::make_shared<Tovu::Testing::ScriptedConfigService>();
    std::shared_ptr<FakeBrag> brag = std::make_shared<FakeBrag>();
    std::vector<std::string> unhandled;
};

// Follows the six message popups from type name through the shipped table to a registered
// template, then opens one through the loaded service to show that the chain works as a whole.
TEST_F(SurfacingPopupsTest, TheShippedTableNamesARegisteredTemplateForEveryPopup) {
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const std::shared_ptr<UI::PopupService> loaded = UI::PopupService::Load();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->map, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Tovu.Surfacing.GeneralMessagePopup", SurfacingPopupPaths::GeneralMessagePopup},
        {"Tovu.Surfacing.AfterPartyPopup", SurfacingPopupPaths::AfterPartyPopup},
        {"Tovu.Surfacing.PiggySafeMessagePopup", SurfacingPopupPaths::PiggySafeMessagePopup},
        {"Tovu.Surfacing.Scripts.ConnectionLostPopup", SurfacingPopupPaths::ConnectionLostPopup},
        {"Tovu.Surfacing.Scripts.ForceUpdatePopup", SurfacingPopupPaths::ForceUpdatePopup},
        {"Tovu.Surfacing.Scripts.SoftUpdatePopup", SurfacingPopupPaths::SoftUpdatePopup},
    };
    for (const auto& [type, path] : expected) {
        EXPECT_EQ(loaded->map->GetResourcePath(type), std::optional<std::string>(path)) << type;
        EXPECT_TRUE(Engine::TemplateRegistry::Shared().Has(path)) << path;
    }
    EXPECT_EQ(UI::PopupType::Of<GeneralMessagePopup>().fullName, "Tovu.Surfacing.GeneralMessagePopup");
    EXPECT_EQ(UI::PopupType::Of<SoftUpdatePopup>().fullName, "Tovu.Surfacing.Scripts.SoftUpdatePopup");

    auto seen = Watch(loaded->CreateAndShowPopup<ConnectionLostPopup>());
    h.Tick();
    ASSERT_TRUE(loaded->HasOpenPopups());
    EXPECT_TRUE(loaded->HandleBackButton());
    EXPECT_TRUE(seen->resolved);
}

// The message is shown unchanged, markup and placeholders included; the close button resolves it.
TEST_F(SurfacingPopupsTest, GeneralMessageShowsItsTextUnchangedAndClosesOnTheCloseButton) {
    // The tags and the {0} and {1} markers would change if the text were parsed or formatted on
    // its way to the label.
    const std::string message = "<b>{0}</b> already {1} collected";
    auto seen = Watch(service->CreateAndShowPopup<GeneralMessagePopup, std::string>(message));
    auto* popup = Open<GeneralMessagePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text->text(), message);
    EXPECT_FALSE(seen->resolved);
    h.Tick();
    EXPECT_FALSE(seen->resolved);
    Click(popup->CloseButton());
    EXPECT_TRUE(seen->resolved);
    EXPECT_EQ(seen->failure, nullptr);
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(failures.empty());
}

// The popups whose only way out is a close request: the back key resolves each.
TEST_F(SurfacingPopupsTest, TheBackKeyResolvesTheClosablePopups) {
    struct Case {
        std::string name;
        std::function<Engine::Promise<>()> open;
    };
    const std::vector<Case> cases = {
        {"message", [&] { return service->CreateAndShowPopup<GeneralMessagePopup, std::string>("hi"); }},
        {"piggy", [&] { return service->CreateAndShowPopup<PiggySafeMessagePopup>(); }},
        {"connection", [&] { return service->CreateAndShowPopup<ConnectionLostPopup>(); }},
        {"afterParty", [&] { return service->CreateAndShowPopup<AfterPartyPopup>(); }},
        {"softUpdate", [&] { return service->CreateAndShowPopup<SoftUpdatePopup>(); }},
    };
    for (const Case& c : cases) {
        auto seen = Watch(c.open());
        h.Tick();
        EXPECT_TRUE(service->HasOpenPopups()) << c.name;
        EXPECT_FALSE(seen->resolved) << c.name;
        PressBack();
        EXPECT_TRUE(seen->resolved) << c.name;
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups()) << c.name;
    }
    // Counted over all five popups: the back key must neither open the update address nor share a
    // brag, even where the popup has a button for it.
    EXPECT_EQ(Engine::Application::openedUrlCount(), 0);
    EXPECT_TRUE(brag->afterParty.empty());
    EXPECT_TRUE(failures.empty());
}

// With no close button and the back key ignored, nothing in this test settles the popup's promise,
// and each update click opens the address again.
TEST_F(SurfacingPopupsTest, TheForceUpdatePopupIgnoresTheBackKeyAndItsButtonOpensTheAddressEachTime) {
    config->values[ForceUpdatePopup::kUpdateUrlKey] = "https://store.example/tovu";
    auto seen = Watch(service->CreateAndShowPopup<ForceUpdatePopup>());
    auto* popup = Open<ForceUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CloseButton(), nullptr) << "the player cannot close it";
    // Comparing the pointer as well as the promise rules out that the popup was closed and
    // replaced by a new one.
    for (int i = 0; i < 3; ++i) {
        PressBack();
        EXPECT_FALSE(seen->resolved);
        EXPECT_EQ(seen->failure, nullptr);
        EXPECT_EQ(Top<ForceUpdatePopup>(), popup);
    }
    Click(popup->updateButton.Get());
    EXPECT_EQ(Engine::Application::openedUrlCount(), 1);
    EXPECT_EQ(Engine::Application::lastOpenedUrl(), "https://store.example/tovu");
    Click(popup->updateButton.Get());
    EXPECT_EQ(Engine::Application::openedUrlCount(), 2);
    // Closing can take a tick to show, so 30 frames pass to catch a click that closed the popup
    // late.
    for (int i = 0; i < 30; ++i) {
        h.Tick();
        ASSERT_FALSE(seen->resolved);
        ASSERT_EQ(Top<ForceUpdatePopup>(), popup);
    }
    EXPECT_TRUE(failures.empty());
}

// The address is handed to the platform as configured; the platform opens only web and mail addresses, so
// a missing, empty or foreign value opens nothing and the popup stays as it was.
TEST_F(SurfacingPopupsTest, AnUnusableUpdateAddressOpensNothingAndLeavesThePopupOpen) {
    auto seen = Watch(service->CreateAndShowPopup<ForceUpdatePopup>());
    auto* popup = Open<ForceUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    // No value is set yet, so the config answers with the caller's default.
    Click(popup->updateButton.Get());
    config->values[ForceUpdatePopup::kUpdateUrlKey] = "";
    Click(popup->updateButton.Get());
    config->values[ForceUpdatePopup::kUpdateUrlKey] = "file:///etc/passwd";
    Click(popup->updateButton.Get());
    EXPECT_EQ(Engine::Application::openedUrlCount(), 0);
    EXPECT_FALSE(seen->resolved);
    EXPECT_EQ(Top<ForceUpdatePopup>(), popup);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SurfacingPopupsTest, TheSoftUpdateButtonOpensTheAddressAndResolvesWhileItsCloseButtonOnlyResolves) {
    config->values[ForceUpdatePopup::kUpdateUrlKey] = "https://store.example/tovu";
    auto first = Watch(service->CreateAndShowPopup<SoftUpdatePopup>());
    auto* popup = Open<SoftUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->updateButton.Get());
    EXPECT_TRUE(first->resolved);
    EXPECT_EQ(Engine::Application::openedUrlCount(), 1);
    EXPECT_EQ(Engine::Application::lastOpenedUrl(), "https://store.example/tovu");
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());

    auto second = Watch(service->CreateAndShowPopup<SoftUpdatePopup>());
    popup = Open<SoftUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->CloseButton());
    EXPECT_TRUE(second->resolved);
    EXPECT_EQ(Engine::Application::openedUrlCount(), 1) << "closing opens nothing";
    EXPECT_TRUE(failures.empty());
}

TEST_F(SurfacingPopupsTest, TheAfterPartyBragSharesEachTimeAndStaysOpenUntilOk) {
    auto seen = Watch(service->CreateAndShowPopup<AfterPartyPopup>());
    auto* popup = Open<AfterPartyPopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->bragButton.Get());
    EXPECT_EQ(brag->afterParty, (std::vector<std::string>{"Mira"}));
    EXPECT_FALSE(seen->resolved);
    // The popup holds the user model and not a copy of the name, so the second brag carries the
    // new name.
    user->displayName->value = "Mira K";
    Click(popup->bragButton.Get());
    EXPECT_EQ(brag->afterParty, (std::vector<std::string>{"Mira", "Mira K"}));
    EXPECT_FALSE(seen->resolved);
    EXPECT_EQ(Top<AfterPartyPopup>(), popup);
    Click(popup->okButton.Get());
    EXPECT_TRUE(seen->resolved);
    EXPECT_TRUE(unhandled.empty());
    EXPECT_TRUE(failures.empty());
}

// The popup does not handle the rejected promise itself, so the error arrives at the
// UnhandledRejection handler that the fixture added.
TEST_F(SurfacingPopupsTest, AFailedBragReachesTheUnhandledReportAndLeavesThePopupOpen) {
    brag->fail = true;
    auto seen = Watch(service->CreateAndShowPopup<AfterPartyPopup>());
    auto* popup = Open<AfterPartyPopup>();
    ASSERT_NE(popup, nullptr);
    Click(popup->bragButton.Get());
    // Has to stop the test on a wrong count, since calling front() on an empty vector is
    // undefined.
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled.front().find("share failed"), std::string::npos);
    EXPECT_FALSE(seen->resolved);
    EXPECT_EQ(Top<AfterPartyPopup>(), popup);
}

}  // namespace
}  // namespace Tovu::Surfacing
