#include "covel/interfaces/ICovelService.h"
#include "covel/services/CovelService.h"
#include "server/api/Api.h"
