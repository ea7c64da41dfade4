/*
 * Runs the base close handling, then resolves a show still pending.
 */
#include "covel/attackpopups/NoTargetsPopup.h"

namespace Tovu::Covel {

void NoTargetsPopup::ClosePopupRequested() {
    PromisePopup<>::ClosePopupRequested();
    if (HasPendingShow()) {
        ResolveLifeCycle();
    }
}

}  // namespace Tovu::Covel
