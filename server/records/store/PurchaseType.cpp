/*
 * Maps the payment kinds to their wire texts and back.
 */
#include "server/records/store/PurchaseType.h"

#include "core/logger/TovuLogger.h"

namespace Tovu::Store {

std::string PurchaseTypeExtenstion::AsString(PurchaseType type) {
    switch (type) {
        case PurchaseType::IAP:
            return "IAP";
        case PurchaseType::IGC:
            return "IGC";
    }
    // Reached only by a value outside the enumerators, for example one made by a cast, since both
    // named kinds return above.
    Core::Logger::TovuLogger::Error("Missing purchase type string");
    return "";
}

std::optional<PurchaseType> PurchaseTypeExtenstion::FromString(std::string_view text) {
    if (text == "IAP") {
        return PurchaseType::IAP;
    }
    if (text == "IGC") {
        return PurchaseType::IGC;
    }
    return std::nullopt;
}

}  // namespace Tovu::Store
