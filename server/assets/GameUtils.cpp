#include "server/assets/GameUtils.h"

namespace Tovu::Assets {

int GameUtils::NegativeModulo(int a, int b) {
    if (b == 0) {
        return a;
    }
    if (b == -1) {
        return 0;  // a % -1 may overflow for the smallest int
    }
    int r = a % b;
    return r < 0 ? r + b : r;
}

}  // namespace Tovu::Assets
