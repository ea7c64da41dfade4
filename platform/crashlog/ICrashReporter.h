#pragma once

#include <exception>
#include <string>

namespace Tovu::Platform {

// The crash-reporting service as the game sees it: a trail of lines sent with the next report, non-fatal
// exception reports and the id of the signed-in player. Implementations never throw into the caller and strip
// anything that looks like a credential before it is stored.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;

    // Adds a line to the trail.
    virtual void Log(const std::string& text) = 0;
    // Records a non-fatal exception, with its chain of inner exceptions. A null pointer is ignored.
    virtual void LogException(const std::exception_ptr& e) = 0;
    // The player the following reports belong to.
    virtual void SetUserId(const std::string& id) = 0;
};

}  // namespace Tovu::Platform
