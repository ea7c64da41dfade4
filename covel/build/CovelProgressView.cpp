/*
 * Copies the covel's completion ratio into the image's fill on each enable only.
 */
#include "covel/build/CovelProgressView.h"

namespace Tovu::Covel {

void CovelProgressView::OnEnable() {
    if (!progressImage || !covelConfig) {
        return;
    }
    progressImage->set_fillAmount(covelConfig->value.CompletionRatio());
}

}  // namespace Tovu::Covel
