#pragma once

#include "core/lists/List.h"
#include "testserver/Server.h"
