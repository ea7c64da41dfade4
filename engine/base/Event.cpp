#include "engine/base/Event.h"

namespace Tovu::Engine {

namespace {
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
    return object_ == other.object_ && size_ == other.size_ && type_ && other.type_ &&
           *type_ == *other.type_ && std::memcmp(member_.data(), other.member_.data(), size_) == 0;
}

}  // namespace Tovu::Engine
