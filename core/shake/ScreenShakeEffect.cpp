/*
 * Rebuilds the whole record from the effect's fields, overwriting direct edits to `data`.
 */
#include "core/shake/ScreenShakeEffect.h"

namespace Tovu::UI {

void ScreenShakeEffect::OnValidate() {
    data = ScreenShakeData{amount, duration, vibrato, randomness, vector};
}

}  // namespace Tovu::UI
