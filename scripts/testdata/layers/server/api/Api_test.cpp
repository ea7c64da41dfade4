#include "server/api/Api.h"
#include "testserver/Server.h"
