/*
 * Turns a button press into an analytics event and an opened web page. Awake finds the button and
 * the dispatcher where none were set and subscribes to the click; OnDestroy unsubscribes. A click
 * reports first, then passes the address through AddressFor, which uses SchemeOf to add a prefix,
 * keep the address or refuse it.
 */
#include "core/widgets/HyperlinkButton.h"

#include <cctype>

#include "core/analytics/AnalyticEvent.h"
#include "core/images/ImageExtensions.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/device/Application.h"

namespace Tovu::UI {

namespace {

// The scheme of an address ("https" of "https://x"), lower-cased; empty when it has none. A scheme is a
// letter followed by letters, digits, "+" or "-" up to the first ":". A dot before the colon makes it a host
// with a port ("www.example.com:8080/page"), not a scheme.
std::string SchemeOf(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return {};
    }
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for non-ASCII bytes, hence the cast.
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-') {
            return {};
        }
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

}  // namespace

const char* HyperlinkButton::MethodName(Method method) {
    switch (method) {
        case Method::Facebook:
            return "Facebook";
        case Method::Instagram:
            return "Instagram";
        case Method::Twitter:
            return "Twitter";
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return "Facebook";
}

std::optional<std::string> HyperlinkButton::AddressFor(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) {
        return HttpPrefix + url;
    }
    if (scheme == "http" || scheme == "https") {
        return url;
    }
    return std::nullopt;
}

void HyperlinkButton::Awake() {
    if (!button) {
        button = GetComponent<Engine::Button>();
    }
    if (!analytics) {
        analytics = ::Tovu::Services::ServiceLocator::TryGetS<Analytics::Services::AnalyticsDispatcher>();
    }
    if (button) {
        button->onClick.Add(this, &HyperlinkButton::OnClick);
    }
}

void HyperlinkButton::OnDestroy() {
    if (button) {
        // The button may sit on another object and outlive this component, so its handler must not
        // stay behind.
        button->onClick.RemoveAll(this);
    }
}

void HyperlinkButton::OnClick() {
    // Sent before the address is examined, so a press that is then refused is still reported.
    if (analytics) {
        auto event = std::make_shared<Analytics::Events::AnalyticEvent>(kEventName);
        event->AddData(kMethodKey, std::string(MethodName(method)));
        analytics->SendAnalyticEvent(event);
    }
    const std::string value = url ? url->value : std::string();
    const std::optional<std::string> address = AddressFor(value);
    if (!address) {
        Core::Logger::TovuLogger::Warn("HyperlinkButton: refused to open " +
                                       Extensions::ImageExtensions::AddressForLog(value) +
                                       ", only http and https addresses are opened");
        return;
    }
    Engine::Application::OpenURL(*address);
}

}  // namespace Tovu::UI
