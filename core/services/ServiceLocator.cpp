/*
 * Owns the one process-wide locator pointer and words the failures that the header's templates
 * detect. The templates hand over plain text keys, which keeps the logger out of the header.
 */
#include "core/services/ServiceLocator.h"

#include "core/logger/TovuLogger.h"

namespace Tovu::Services {

using Core::Logger::TovuLogger;

namespace {
std::shared_ptr<ServiceLocator>& CurrentSlot() {
    // Built on first use and null at first, so it can be used even during another file's static
    // initialization.
    static std::shared_ptr<ServiceLocator> current;
    return current;
}
}  // namespace

std::shared_ptr<ServiceLocator> ServiceLocator::Current() {
    // Returned by value: a caller's copy keeps its locator alive after Initialize or set_Current
    // replaces it.
    return CurrentSlot();
}

void ServiceLocator::set_Current(std::shared_ptr<ServiceLocator> locator) {
    CurrentSlot() = std::move(locator);
}

void ServiceLocator::Initialize() {
    CurrentSlot() = std::make_shared<ServiceLocator>();
}

void ServiceLocator::ReportDuplicate(const std::string& key) {
    TovuLogger::Error("Attempted to register service of type " + key +
                      " which is already registered with the " + kClassName + ".");
}

void ServiceLocator::ReportNull(const std::string& key) {
    TovuLogger::Error("Attempted to register a null service of type " + key + " with the " + kClassName +
                      ".");
}

void ServiceLocator::ThrowNotRegistered(std::string_view what) {
    throw Engine::InvalidOperationException("No " + std::string(what) + " is registered");
}

void ServiceLocator::ReportMissing(const std::string& key) {
    TovuLogger::Error(key + " not registered with " + kClassName);
}

}  // namespace Tovu::Services
