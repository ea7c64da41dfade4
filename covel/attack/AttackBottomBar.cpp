/*
 * Writes a won amount to the bar's text, skipping an unset one.
 */
#include "covel/attack/AttackBottomBar.h"

#include <string>

namespace Tovu::Covel {

void AttackBottomBar::SetData(int winAmount) {
    if (WinAmountText) {
        WinAmountText->set_text(std::to_string(winAmount));
    }
}

}  // namespace Tovu::Covel
