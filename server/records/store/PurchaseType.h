#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tovu::Store {

// How a package is paid for. On the wire it is a text ("IAP", "IGC"); records keep the text as it came and
// convert with these helpers, so that a kind this client does not know leaves its package unusable instead
// of failing the whole reply.
enum class PurchaseType {
    IAP = 0,  // real money through the platform store
    IGC = 1,  // in-game coins
};

struct PurchaseTypeExtenstion {
    // "IAP" or "IGC"; any other value logs the error "Missing purchase type string" and gives "".
    static std::string AsString(PurchaseType type);
    // The kind of a wire text; none for any other text (exact match).
    static std::optional<PurchaseType> FromString(std::string_view text);
};

}  // namespace Tovu::Store
