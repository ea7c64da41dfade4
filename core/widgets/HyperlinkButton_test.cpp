/*
 * Presses real buttons and looks at both results of a click: the analytics event caught by the log
 * capture and the address handed to the application. Further cases call AddressFor directly, so
 * the rule for schemes is checked both alone and through a press. The last test takes the service
 * locator away to show that reporting is optional.
 */
#include "core/widgets/HyperlinkButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "core/widgets/WidgetsTestSupport.h"
#include "engine/device/Application.h"
#include "engine/ui/Button.h"

namespace Tovu::UI {
namespace {

class HyperlinkButtonTest : public Core::UI::Testing::WidgetsTest {
protected:
    // Builds a button with the link component on the same object and leaves `button` unset, so
    // each press also proves that Awake found and subscribed to it. The new button goes to the end
    // of `buttons`, where the tests press it.
    HyperlinkButton* MakeButton(HyperlinkButton::Method method, const std::string& address) {
        Engine::SceneManager::BuildScope build;
        Engine::Button* button =
            Engine::UiFactory::CreateButton("FollowUs", canvas->transform(), Engine::Vec2(100, 50));
        auto* link = button->gameObject()->AddComponent<HyperlinkButton>();
        link->url = std::make_shared<Core::StringVar>(address);
        link->method = method;
        buttons.push_back(button);
        return link;
    }

    Testing::TestLogCapture log;
    std::vector<Engine::Button*> buttons;
};

TEST_F(HyperlinkButtonTest, AClickReportsTheNetworkAndOpensThePage) {
    struct Case {
        HyperlinkButton::Method method;
        const char* name;
    };
    for (const Case& c : {Case{HyperlinkButton::Method::Facebook, "Facebook"},
                          Case{HyperlinkButton::Method::Instagram, "Instagram"},
                          Case{HyperlinkButton::Method::Twitter, "Twitter"}}) {
        SCOPED_TRACE(c.name);
        // Clearing drops the event of the previous network, so exactly one is expected in each
        // round.
        log.Clear();
        MakeButton(c.method, "example.com/tovu");
        buttons.back()->Press();
        ASSERT_EQ(log.analytics().events().size(), 1u);
        const auto& event = log.analytics().events()[0];
        EXPECT_EQ(event.Name(), "follow_us_pressed");
        // Find returns a pointer, so a missing key must stop the test before the next line
        // dereferences it.
        ASSERT_NE(event.Find("method"), nullptr);
        EXPECT_EQ(*event.Find("method"), c.name);
        EXPECT_EQ(Engine::Application::lastOpenedUrl(), "https://example.com/tovu");
    }
    // The count of opened addresses is not touched by log.Clear, so it adds up over the three
    // rounds.
    EXPECT_EQ(Engine::Application::openedUrlCount(), 3);
}

TEST_F(HyperlinkButtonTest, OnlyAnAddressWithoutASchemeGetsThePrefix) {
    struct Case {
        const char* url;
        const char* opened;
    };
    for (const Case& c : {
             // The cases cover a bare host, both accepted schemes, a scheme in capitals, and a
             // host with a port, where the dots before the colon rule out a scheme.
             Case{"facebook.com/tovu", "https://facebook.com/tovu"},
             Case{"https://instagram.com/tovu", "https://instagram.com/tovu"},
             Case{"http://twitter.com/tovu", "http://twitter.com/tovu"},
             Case{"HTTPS://example.com/Tovu", "HTTPS://example.com/Tovu"},
             Case{"www.example.com:8080/page", "https://www.example.com:8080/page"},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HyperlinkButton::AddressFor(c.url), std::optional<std::string>(c.opened));
        MakeButton(HyperlinkButton::Method::Facebook, c.url);
        buttons.back()->Press();
        EXPECT_EQ(Engine::Application::lastOpenedUrl(), c.opened);
    }
    EXPECT_TRUE(log.CrashLines().empty());
}

TEST_F(HyperlinkButtonTest, AnAddressOfAnotherSchemeIsRefusedWithAWarning) {
    // In each of these the text before the first colon is letters only, so it is taken as a
    // scheme: "mailto", "javascript" and "market".
    for (const char* url : {"mailto:team@example.com", "javascript:alert(1)", "market://details?id=tovu"}) {
        SCOPED_TRACE(url);
        log.Clear();
        EXPECT_EQ(HyperlinkButton::AddressFor(url), std::nullopt);
        MakeButton(HyperlinkButton::Method::Twitter, url);
        buttons.back()->Press();
        // Stays at zero over all rounds, since not one of these addresses may be opened.
        EXPECT_EQ(Engine::Application::openedUrlCount(), 0);
        EXPECT_EQ(log.CountCrashLinesContaining("only http and https addresses are opened"), 1);
        EXPECT_EQ(log.analytics().Names(), std::vector<std::string>{"follow_us_pressed"})
            << "the press is reported";
    }
    EXPECT_EQ(log.CountCrashLinesContaining("team@example.com"), 0)
        << "the refused address stays out of the log";
}

TEST_F(HyperlinkButtonTest, WithoutADispatcherThePageStillOpens) {
    // The locator is null from here to the end of the test, then the previous one is put back. It
    // must be gone before MakeButton, because the component looks up its dispatcher when it wakes.
    Testing::ScopedGlobal noLocator(&::Tovu::Services::ServiceLocator::set_Current,
                                    std::shared_ptr<::Tovu::Services::ServiceLocator>(),
                                    ::Tovu::Services::ServiceLocator::Current());
    MakeButton(HyperlinkButton::Method::Instagram, "https://instagram.com/tovu");
    buttons.back()->Press();
    EXPECT_EQ(Engine::Application::lastOpenedUrl(), "https://instagram.com/tovu");
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::UI
