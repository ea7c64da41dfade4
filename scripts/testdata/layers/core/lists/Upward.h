#pragma once

#include "app/Game.h"
#include "core/lists/List.h"
