#pragma once

#include "flow/loading/Loading.cpp"
#include "testserver/Server.h"
