#pragma once

#include "covel/interfaces/ICovelService.h"
