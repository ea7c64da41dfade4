#pragma once

#include <vector>

#include "engine/base/Object.h"
