// libFuzzer target: the first byte picks a reply record, the rest is read as that record through the API
// client's parser. Text that does not fit its record must fail with JsonParseError and nothing else; text
// that reads must write and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/logger/TovuLogger.h"
#include "engine/data/JsonParseError.h"
#include "fuzz/RecordTargets.h"
#include "server/messages/RecordTypes.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Tovu::Server::RegisterRecordTypes();
    // The first use of the logger switches the console off, so warnings about unknown record types do not
    // flood the fuzzer's output; the crash log stays the drop-everything reporter.
    Tovu::Core::Logger::TovuLogger::Log("records fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto& targets = Tovu::Fuzz::RecordTargets();
    const auto& target = targets[data[0] % targets.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        target.read(text);
    } catch (const Tovu::Engine::JsonParseError&) {
        // A reply that does not fit its record: the client rejects the request with this failure.
    }
    return 0;
}
