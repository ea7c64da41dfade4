#include "services/rateus/RateUsAndroidWeb.h"

#include "core/logger/TovuLogger.h"
#include "engine/device/Application.h"
#include "engine/net/HttpRequest.h"

namespace Tovu::RateUs {

Engine::Routine RateUsAndroidWeb::NativeRateUs() {
    // The address comes from remote configuration: only a web page may be opened from it.
    if (Engine::IsHttpUrl(url)) {
        Engine::Application::OpenURL(url);
    } else {
        Core::Logger::TovuLogger::Error(
            "RateUsFailed: the store page address is not an http or https address");
    }
    co_return;
}

}  // namespace Tovu::RateUs
