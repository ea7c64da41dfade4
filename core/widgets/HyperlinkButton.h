#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/variables/StringVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"

namespace Tovu::UI {

// A follow-us button: each click sends the analytics event "follow_us_pressed" with "method" set to the
// social network's name, then opens the page at `url`'s value in the device's browser.
//
// An address without a scheme gets "https://" put in front. An address that has one keeps it: http and https
// addresses are opened as they are, anything else ("mailto:", "javascript:", a store link) is refused with a
// warning, because a follow-us button only leads to a web page.
class HyperlinkButton : public Engine::Behaviour {
public:
    enum class Method { Facebook = 0, Instagram = 1, Twitter = 2 };

    static constexpr const char* HttpPrefix = "https://";
    static constexpr const char* kEventName = "follow_us_pressed";
    static constexpr const char* kMethodKey = "method";

    // Left unset: the button on the same object, taken when the component wakes.
    Engine::Ref<Engine::Button> button;
    std::shared_ptr<Core::StringVar> url;
    Method method = Method::Facebook;
    // Left unset: the dispatcher registered in the service locator, taken when the component wakes (none
    // there: the press is not reported).
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> analytics;

    // "Facebook", "Instagram", "Twitter".
    static const char* MethodName(Method method);
    // The address a click opens for `url`: with "https://" in front when it has no scheme, as it is for an
    // http or https address, nothing for any other scheme.
    static std::optional<std::string> AddressFor(const std::string& url);

    // What a click does.
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tovu::UI
