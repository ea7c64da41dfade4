// libFuzzer target: the first byte picks a remote-configuration reader (fuzz/RemoteConfigTargets.h), the
// rest is the remote text it reads. A reader must give its fallback for a value that does not fit, never
// throw or crash, and what it read must write and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/logger/TovuLogger.h"
#include "engine/device/Console.h"
#include "fuzz/RemoteConfigTargets.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The first use of the logger switches the console off, so the error line of every value that does not
    // parse does not flood the fuzzer's output.
    Tovu::Core::Logger::TovuLogger::Log("remote config fuzzer");
    Tovu::Engine::Console::set_enabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto& targets = Tovu::Fuzz::RemoteConfigTargets();
    const auto& target = targets[data[0] % targets.size()];
    target.read(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
