// libFuzzer target: the first byte picks a stored type (fuzz/StoredValueTargets.h), the rest is the stored
// entry the device hands back. A reader must give its default or empty result for an entry it cannot use,
// never throw or crash, never change what is stored, and what it read must store and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/logger/TovuLogger.h"
#include "engine/device/Console.h"
#include "fuzz/StoredValueTargets.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The first use of the logger switches the console off, so the error line of every unreadable entry does
    // not flood the fuzzer's output.
    Tovu::Core::Logger::TovuLogger::Log("stored values fuzzer");
    Tovu::Engine::Console::set_enabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto& targets = Tovu::Fuzz::StoredValueTargets();
    const auto& target = targets[data[0] % targets.size()];
    target.read(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
