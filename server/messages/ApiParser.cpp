/*
 * Runs the record registration once per process and logs claimed rewards that Parse removes.
 */
#include "server/messages/ApiParser.h"

#include "core/logger/TovuLogger.h"
#include "server/messages/RecordTypes.h"

namespace Tovu::Services::API {

void ApiParser::EnsureRecordTypesRegistered() {
    static const bool registered = (Server::RegisterRecordTypes(), true);
    (void)registered;
}

void ApiParser::WarnClaimWithoutReward(const std::string& source) {
    constexpr std::size_t kMax = 64;
    // A source of 65 bytes is logged as its first 64 plus "...", which bounds the line's length.
    const std::string shown = source.size() <= kMax ? source : source.substr(0, kMax) + "...";
    Core::Logger::TovuLogger::Warn("A claimed reward of source \"" + shown +
                                   "\" has no known reward; it is left out");
}

}  // namespace Tovu::Services::API
