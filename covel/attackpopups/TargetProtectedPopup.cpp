/*
 * Lets the base handle the close, then resolves a show still pending.
 */
#include "covel/attackpopups/TargetProtectedPopup.h"

namespace Tovu::Covel {

void TargetProtectedPopup::ClosePopupRequested() {
    PromisePopup<>::ClosePopupRequested();
    if (HasPendingShow()) {
        ResolveLifeCycle();
    }
}

}  // namespace Tovu::Covel
