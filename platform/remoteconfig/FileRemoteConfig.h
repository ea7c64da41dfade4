#pragma once

#include <string>

#include "platform/remoteconfig/RemoteConfigBase.h"

namespace Tovu::Platform {

// Remote configuration read from a JSON document in a file, for offline runs: a fetch reads the file (at
// most kMaxDocumentBytes) and settles at once. A missing or unreadable file fails the fetch, and the values
// in force stay.
class FileRemoteConfig final : public RemoteConfigBase {
public:
    FileRemoteConfig(const Engine::IClock& clock, std::string path,
                     std::string prefsKey = "platform.remoteconfig.active");

    const std::string& path() const { return path_; }

protected:
    Engine::Promise<std::string> FetchDocument() override;

private:
    std::string path_;
};

}  // namespace Tovu::Platform
