/*
 * Gives each credential state a fixed text; a value outside the three enumerators falls past the
 * switch and gives "unknown".
 */
#include "platform/social/AppleCredential.h"

namespace Tovu::Platform {

const char* AppleCredentialStateName(AppleCredentialState state) {
    switch (state) {
        case AppleCredentialState::Authorized:
            return "authorized";
        case AppleCredentialState::Revoked:
            return "revoked";
        case AppleCredentialState::NotFound:
            return "notFound";
    }
    return "unknown";
}

}  // namespace Tovu::Platform
