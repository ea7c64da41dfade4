#pragma once

#include <set>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "social/interfaces/DeepLinkService.h"

namespace Tovu::Social {

// The deep-link service over the hosted dynamic-link service: every link it reports becomes one
// DeepLinkReceivedEvent per distinct address for the whole process (the hosted service reports a link again,
// for instance when the game returns from the background). It does not interpret links. A data asset
// registered under DeepLinkService. Main thread only.
class FirebaseDeepLinkService : public Engine::Object, public Services::DeepLinkService {
public:
    static constexpr const char* Path = "FirebaseDeepLinkService";
    static constexpr const char* kTypeName = "FirebaseDeepLinkService";

    Engine::Event<const std::string&>& DeepLinkReceivedEvent() override { return deepLinkReceived_; }
    // From now on links reported through HandleDynamicLink are delivered.
    void Init() override;
    bool isInitialized() const { return initialized_; }

    // The hosted service's link-received notification: the address exactly as received. Ignored before Init
    // and for an address seen before.
    void HandleDynamicLink(const std::string& url);

    const std::set<std::string>& receivedUrls() const { return receivedUrls_; }

private:
    Engine::Event<const std::string&> deepLinkReceived_;
    std::set<std::string> receivedUrls_;
    bool initialized_ = false;
};

}  // namespace Tovu::Social
