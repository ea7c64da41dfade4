/*
 * Keeps the armed faults in one mutex-guarded list that Add fills, Clear empties and Take uses up
 * in arming order.
 */
#include "testserver/FaultInjector.h"

namespace Tovu::TestServer {

void FaultInjector::Add(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

void FaultInjector::Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<FaultInjector::Fault> FaultInjector::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->path == path && it->remaining > 0) {
            // Copied before the erase below destroys the entry; a fault with remaining 2 is served
            // twice and then dropped.
            Fault taken = *it;
            if (--it->remaining == 0) {
                faults_.erase(it);
            }
            return taken;
        }
    }
    return std::nullopt;
}

}  // namespace Tovu::TestServer
