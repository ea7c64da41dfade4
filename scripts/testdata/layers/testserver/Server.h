#pragma once

#include "core/lists/List.h"
#include "engine/base/Object.h"
