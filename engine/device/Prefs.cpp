/*
 * Keeps the process-wide store in a function-local static, made on first use, so even calls during
 * static initialization find one; holders of SharedStore keep a replaced store alive.
 */
#include "engine/device/Prefs.h"

#include "engine/device/MemoryPrefsStore.h"

namespace Tovu::Engine {

namespace {
std::shared_ptr<IPrefsStore>& Current() {
    static std::shared_ptr<IPrefsStore> store = std::make_shared<MemoryPrefsStore>();
    return store;
}
}  // namespace

IPrefsStore& Prefs::Store() {
    return *Current();
}

std::shared_ptr<IPrefsStore> Prefs::SharedStore() {
    return Current();
}

void Prefs::UseStore(std::shared_ptr<IPrefsStore> store) {
    Current() = store ? std::move(store) : std::make_shared<MemoryPrefsStore>();
}

}  // namespace Tovu::Engine
