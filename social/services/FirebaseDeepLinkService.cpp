#include "social/services/FirebaseDeepLinkService.h"

#include "core/logger/TovuLogger.h"

namespace Tovu::Social {

namespace {

// The address up to its query and fragment: links can carry codes and tokens, which stay out of log lines.
std::string WithoutQuery(const std::string& url) {
    const auto cut = url.find_first_of("?#");
    return cut == std::string::npos ? url : url.substr(0, cut);
}

}  // namespace

void FirebaseDeepLinkService::Init() {
    initialized_ = true;
}

void FirebaseDeepLinkService::HandleDynamicLink(const std::string& url) {
    if (!initialized_ || receivedUrls_.contains(url)) {
        return;
    }
    receivedUrls_.insert(url);
    Core::Logger::TovuLogger::Log("HandleDynamicLinkURL " + WithoutQuery(url));
    deepLinkReceived_.Raise(url);
}

}  // namespace Tovu::Social
