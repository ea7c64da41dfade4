// The bodies of the ApiService operations, one line each: every operation sends its row of the operation
// table through the one pipeline and raises its own response event. Included only by the ApiService*.cpp
// files, which share the operations out so that no translation unit instantiates the reply parsing of all
// of them: the pipeline and the reading of every reply in one file took 2 GB to compile.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <utility>

#include "server/api/ApiExceptions.h"
#include "server/api/ApiService.h"
#include "server/messages/ApiOperationRecords.h"

namespace Tovu::Services::API {

template <class Req, class Reply>
Engine::Promise<Reply> ApiService::Call(const ApiOperation<Req, Reply>& operation, const Req& request,
                                        Engine::Event<const Reply&>& event) {
    LogBeforeSending(operation.info);
    return SendPostRequest<Reply>(std::string(operation.info.path), operation.Body(request), event);
}

template <class T>
Engine::Promise<T> ApiService::SendPostRequest(const std::string& path, std::optional<std::string> body,
                                               Engine::Event<const T&>& event) {
    return SendRequest<T>(path, std::move(body), event, "POST");
}

template <class T>
Engine::Promise<T> ApiService::SendGetRequest(const std::string& path, Engine::Event<const T&>& event) {
    return SendRequest<T>(path, std::nullopt, event, "GET");
}

template <class T>
Engine::Promise<T> ApiService::SendRequest(const std::string& path, std::optional<std::string> body,
                                           Engine::Event<const T&>& event, const std::string& method) {
    Engine::Promise<T> promise;
    Exchange(
        path, std::move(body), method,
        [this, path, &event, promise](const Engine::HttpResponse& response) {
            HandleResponse<T>(path, event, response, promise);
        },
        [this, path, promise](const std::string& url, const std::exception_ptr& failure) {
            if (promise.IsPending()) {
                promise.Reject(MapFailure(path, url, failure));
            }
        });
    return promise;
}

template <class T>
T ApiService::ReadReply(const Engine::HttpResponse& response) {
    try {
        return ApiParser::Parse<T>(response.body);
    } catch (...) {
        throw ApiException(response.url + " request caused an error. \nUnreadable reply",
                           std::current_exception());
    }
}

template <class T>
void ApiService::HandleResponse(const std::string& path, Engine::Event<const T&>& event,
                                const Engine::HttpResponse& response, const Engine::Promise<T>& promise) {
    try {
        ReadStatusHeaders(response);
        if (auto failure = FailureOf(path, response)) {
            promise.Reject(failure);
            return;
        }
        LogSuccess(path, response);
        T record = ReadReply<T>(response);
        // A reply the game cannot play is refused whole, before its listeners store any of it.
        if constexpr (requires(const T& r) {
                          { r.ValidationError() } -> std::convertible_to<std::string>;
                      }) {
            if (std::string why = record.ValidationError(); !why.empty()) {
                throw ApiException(response.url + " request caused an error. \nUnusable reply: " + why);
            }
        }
        event.Raise(record);
        promise.Resolve(std::move(record));
    } catch (...) {
        if (promise.IsPending()) {
            promise.Reject(std::current_exception());
        }
    }
}

}  // namespace Tovu::Services::API

#define TOVU_API_CALL(Op, EventName)                                                           \
    Engine::Promise<TOVU_API_REPLY(Op)> ApiService::Op(const TOVU_API_REQUEST(Op) & request) { \
        return Call(Operations::Op, request, EventName);                                       \
    }
#define TOVU_API_CALL_NO_ARG(Op, EventName)                  \
    Engine::Promise<TOVU_API_REPLY(Op)> ApiService::Op() {   \
        return Call(Operations::Op, NoRequest{}, EventName); \
    }
