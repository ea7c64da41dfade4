/*
 * Supplies the base class with a document read whole from a local file. The promise returned is
 * already settled, and every failure travels as a FetchFailureException around an IOException. The
 * JSON is not parsed here.
 */
#include "platform/remoteconfig/FileRemoteConfig.h"

#include <fstream>
#include <sstream>

namespace Tovu::Platform {

using Engine::Promise;

FileRemoteConfig::FileRemoteConfig(const Engine::IClock& clock, std::string path, std::string prefsKey)
    : RemoteConfigBase(clock, std::move(prefsKey)), path_(std::move(path)) {}

Promise<std::string> FileRemoteConfig::FetchDocument() {
    std::ifstream in(path_, std::ios::binary);
    FetchFailure failure;
    if (!in) {
        failure.error =
            std::make_exception_ptr(Engine::IOException("the configuration file cannot be opened"));
        return Promise<std::string>::Rejected(FetchFailureException(failure));
    }
    std::string text;
    char buffer[16 * 1024];
    // The last read usually falls short and fails, yet gcount() still reports its bytes: 20000
    // bytes arrive as 16384, then 3616.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked per block, so an oversized file is dropped at most one buffer past the limit;
        // exactly kMaxDocumentBytes is accepted.
        if (text.size() > kMaxDocumentBytes) {
            failure.error =
                std::make_exception_ptr(Engine::IOException("the configuration file is too large"));
            return Promise<std::string>::Rejected(FetchFailureException(failure));
        }
    }
    // Reaching the end of the file also stops the loop, so only bad() marks a real read error.
    if (in.bad()) {
        failure.error = std::make_exception_ptr(Engine::IOException("the configuration file cannot be read"));
        return Promise<std::string>::Rejected(FetchFailureException(failure));
    }
    return Promise<std::string>::Resolved(std::move(text));
}

}  // namespace Tovu::Platform
