/*
 * Tests the address filter, the quit flag and the screen's safe area. All of these live in static
 * state, so the fixture resets it around each test to keep one from affecting the next.
 */
#include "engine/device/Application.h"

#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/device/Screen.h"

namespace Tovu::Engine {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        Console::Reset();
    }
    void TearDown() override {
        Application::Reset();
        Screen::Reset();
        Console::Reset();
    }
};

TEST_F(ApplicationTest, OpensOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    // The opener refers to a local vector; the Reset in TearDown drops it, so no later test can
    // call it.
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // Must be made after SetUp, whose Console::Reset clears the sinks.
    RecordingConsoleSink sink;
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/store", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"mailto:", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nx", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    }
    // Three of the ten cases open and seven warn. The mail address is the last one accepted, so
    // the refusals after it must leave lastOpenedUrl alone.
    EXPECT_EQ(Application::openedUrlCount(), 3);
    EXPECT_EQ(Application::lastOpenedUrl(), "mailto:support@example.com?subject=Hi");
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(sink.Texts(LogType::Warning).size(), 7u);
}

TEST_F(ApplicationTest, QuitIsARequestUntilCleared) {
    EXPECT_FALSE(Application::isQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(ApplicationTest, ScreenSafeAreaFollowsTheSizeUntilSet) {
    Screen::SetSize(1080, 2340);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));
    Screen::SetSafeArea(Rect(0, 68, 1080, 2200));
    // A size change after an explicit safe area must not overwrite that area.
    Screen::SetSize(1080, 2400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 68, 1080, 2200));
    EXPECT_THROW(Screen::SetSize(0, 10), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Tovu::Engine
