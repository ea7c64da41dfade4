#pragma once

#include <string>

namespace Tovu::Singletons::Detail {

// True in debug builds: the bases then log how they found or made their instance.
bool Verbose();
void LogInfo(const std::string& message);
void LogError(const std::string& message);

}  // namespace Tovu::Singletons::Detail
