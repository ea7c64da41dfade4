#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::TestServer {

// Reads request bodies from outside. Every failure (not JSON, too deep, too big, wrong types, missing
// members, values out of range) is an ApiError 400 with the given code (4100 unless told), never an
// exception of the JSON library.
class BodyReader {
public:
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr std::size_t kMaxStringBytes = 4096;
    static constexpr std::size_t kMaxArrayItems = 500;

    // An empty body reads as {} when allowEmpty; otherwise it must be a JSON object.
    static nlohmann::json ParseObject(std::string_view body, bool allowEmpty, int errorCode = 4100);
    // The deepest nesting of arrays and objects, counted without parsing (strings are skipped).
    static int NestingDepth(std::string_view text);

    explicit BodyReader(const nlohmann::json& body, int errorCode = 4100) : body_(body), code_(errorCode) {}

    bool Has(const char* name) const;
    std::string String(const char* name, std::size_t maxBytes = kMaxStringBytes) const;
    std::optional<std::string> OptionalString(const char* name, std::size_t maxBytes = kMaxStringBytes) const;
    std::int64_t Integer(const char* name, std::int64_t min, std::int64_t max) const;
    std::optional<std::int64_t> OptionalInteger(const char* name, std::int64_t min, std::int64_t max) const;
    bool Bool(const char* name) const;
    std::optional<bool> OptionalBool(const char* name) const;
    std::vector<std::string> StringArray(const char* name, std::size_t maxItems = kMaxArrayItems,
                                         std::size_t maxBytes = 256) const;
    const nlohmann::json& Object(const char* name) const;
    [[noreturn]] void Fail(const std::string& message) const;

private:
    const nlohmann::json* Find(const char* name) const;

    const nlohmann::json& body_;
    int code_;
};

}  // namespace Tovu::TestServer
