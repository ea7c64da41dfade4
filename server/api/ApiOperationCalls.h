// The bodies of the ApiService operations, one line each: every operation sends its row of the operation
// table through the one pipeline and raises its own response event. Included only by the ApiService*.cpp
// files, which share the operations out so that no translation unit instantiates the reply parsing of all
// of them: the pipeline and the reading of every reply in one file took 2 GB to compile.
#pragma once

#include "server/api/ApiService.h"

#define TOVU_API_CALL(Op, EventName)                                                           \
    Engine::Promise<TOVU_API_REPLY(Op)> ApiService::Op(const TOVU_API_REQUEST(Op) & request) { \
        return Call(Operations::Op, request, EventName);                                       \
    }
#define TOVU_API_CALL_NO_ARG(Op, EventName)                  \
    Engine::Promise<TOVU_API_REPLY(Op)> ApiService::Op() {   \
        return Call(Operations::Op, NoRequest{}, EventName); \
    }
