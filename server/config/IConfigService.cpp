#include "server/config/IConfigService.h"

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"

namespace Tovu::Services {

void IConfigService::ReportUnparsable(const std::string& key, const std::exception_ptr& failure) {
    // The value itself stays out of the line: configuration texts can be long, and the parser's message
    // names the position of the fault, never a piece of the text.
    const std::string message = kCannotParseMessage + key;
    Core::Logger::TovuLogger::Error(std::make_exception_ptr(Core::Error::TovuException(message, failure)),
                                    message);
}

}  // namespace Tovu::Services
