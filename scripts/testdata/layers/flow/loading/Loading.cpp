#include "covel/services/CovelService.h"
#include "slot/reels/Reels.cpp"
