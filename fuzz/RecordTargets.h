#pragma once

// The records the fuzzer reads, one per reply type of the server operations, plus the error body and the
// player block. Shared by the fuzzer and the seed maker so that a seed's first byte picks the same record.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonParseError.h"
#include "server/messages/ApiOperationRecords.h"
#include "server/messages/ErrorResponse.h"
#include "server/messages/UserDataResponse.h"

namespace Tovu::Fuzz {

struct RecordTarget {
    std::string name;
    // Reads the text as the record; throws Engine::JsonParseError for text that does not fit.
    std::function<void(std::string_view)> read;
};

// Reads `text` as T with the API client's entry point, then checks that what it wrote reads back to the same
// record: a reply the client accepted must survive a write and a read unchanged.
template <class T>
void ReadAndRewrite(std::string_view text) {
    using Services::API::ApiParser;
    const T record = ApiParser::Parse<T>(text);
    const std::string written = ApiParser::ToJson(record);
    std::string rewritten;
    try {
        rewritten = ApiParser::ToJson(ApiParser::Parse<T>(written));
    } catch (const Engine::JsonParseError& e) {
        std::fprintf(stderr, "a written record does not read back: %s\n", e.what());
        std::abort();
    }
    if (rewritten != written) {
        std::fprintf(stderr, "a written record reads back differently:\n%s\n%s\n", written.c_str(),
                     rewritten.c_str());
        std::abort();
    }
}

inline const std::vector<RecordTarget>& RecordTargets() {
    static const std::vector<RecordTarget> targets = [] {
        std::vector<RecordTarget> list;
        std::set<std::string> seen;
        Services::API::ForEachApiOperation([&](const auto& op) {
            using Reply = typename std::remove_cvref_t<decltype(op)>::Reply;
            const std::string name(op.info.replyType);
            if (seen.insert(name).second) {
                list.push_back({name, &ReadAndRewrite<Reply>});
            }
        });
        list.push_back({"ErrorResponse", &ReadAndRewrite<Services::API::Response::ErrorResponse>});
        list.push_back({"UserDataResponse", &ReadAndRewrite<Services::API::Response::UserDataResponse>});
        return list;
    }();
    return targets;
}

}  // namespace Tovu::Fuzz
