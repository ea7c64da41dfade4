/*
 * Gives handler keys their identity and lets a Subscription remove its handler at most once,
 * reaching the publisher only through a weak pointer and the ops table.
 */
#include "engine/base/Event.h"

namespace Tovu::Engine {

namespace {
// Starts at 1 because token 0 marks a key without a token.
std::uint64_t g_nextToken = 1;
}

DelegateKey DelegateKey::Unique() {
    DelegateKey key;
    key.token_ = g_nextToken++;
    return key;
}

bool DelegateKey::operator==(const DelegateKey& other) const {
    if (token_ != 0 || other.token_ != 0) {
        return token_ == other.token_;
    }
    // Two default keys compare unequal, since their type_ is null.
    return object_ == other.object_ && size_ == other.size_ && type_ && other.type_ &&
           *type_ == *other.type_ && std::memcmp(member_.data(), other.member_.data(), size_) == 0;
}

Subscription::Subscription(Subscription&& other) noexcept
    : state_(std::move(other.state_)), serial_(other.serial_), ops_(std::exchange(other.ops_, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        state_ = std::move(other.state_);
        serial_ = other.serial_;
        ops_ = std::exchange(other.ops_, nullptr);
    }
    return *this;
}

void Subscription::Reset() {
    if (!ops_) {
        return;
    }
    // ops_ is cleared before remove runs, so a nested Reset on this subscription returns at once.
    const Ops* ops = std::exchange(ops_, nullptr);
    std::weak_ptr<void> weak = std::move(state_);
    if (std::shared_ptr<void> state = weak.lock()) {
        ops->remove(state.get(), serial_);
    }
}

bool Subscription::IsActive() const {
    if (!ops_) {
        return false;
    }
    std::shared_ptr<void> state = state_.lock();
    return state && ops_->contains(state.get(), serial_);
}

}  // namespace Tovu::Engine
