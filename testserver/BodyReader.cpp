/*
 * Checks request bodies and reads typed members out of them, turning each refusal into an
 * ApiError. ParseObject comes first and returns the parsed object; a BodyReader is then built over
 * it and keeps only a reference, so that object must outlive the reader. The typed reads go
 * through Find, which treats an absent member and a null one alike. The required forms call the
 * optional ones and refuse nullopt, so type and range checks stand in one place. Fail does not
 * return, and the code after each check relies on that.
 */
#include "testserver/BodyReader.h"

#include "testserver/ApiError.h"

namespace Tovu::TestServer {

using nlohmann::json;

// One pass over the raw bytes that raises depth at an opener and lowers it at a closer. Bracket
// kinds are not matched against each other; malformed text is left for the parser to refuse.
int BodyReader::NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The byte after a backslash is passed over whatever it is, so \" does not end the
            // string, while in \\" the second backslash is used up and the quote does end it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The increment comes before the comparison so that the bracket just opened counts: a
            // lone [ gives 1.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

json BodyReader::ParseObject(std::string_view body, bool allowEmpty, int errorCode) {
    // Blankness is tested before size, so 70000 spaces count as an empty body, not as one that is
    // too large.
    bool blank = body.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (blank) {
        if (allowEmpty) {
            return json::object();
        }
        throw ApiError::BadRequest(errorCode, "empty body");
    }
    if (body.size() > kMaxBodyBytes) {
        throw ApiError::BadRequest(errorCode, "body too large");
    }
    // The depth is checked before parsing so that a body of nested brackets cannot exhaust the stack.
    if (NestingDepth(body) > kMaxDepth) {
        throw ApiError::BadRequest(errorCode, "body nested too deeply");
    }
    // With the third argument false the parser returns a discarded value on bad syntax instead of
    // throwing. Valid JSON such as 12 or [1,2] parses and is refused by the is_object test.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw ApiError::BadRequest(errorCode, "body is not a JSON object");
    }
    return parsed;
}

void BodyReader::Fail(const std::string& message) const {
    throw ApiError::BadRequest(code_, message);
}

const json* BodyReader::Find(const char* name) const {
    // Over a value that is not an object every member reads as absent, so optional reads give
    // nullopt and required ones fail as missing.
    if (!body_.is_object()) {
        return nullptr;
    }
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null()) {
        return nullptr;
    }
    // The pointer leads into body_ and holds only while that JSON value lives and is not changed.
    return &*it;
}

bool BodyReader::Has(const char* name) const {
    return Find(name) != nullptr;
}

std::optional<std::string> BodyReader::OptionalString(const char* name, std::size_t maxBytes) const {
    const json* value = Find(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        Fail(std::string(name) + " must be a string");
    }
    // Taking a reference lets the length be checked before the text is copied. The limit counts
    // bytes, not characters.
    const auto& text = value->get_ref<const std::string&>();
    if (text.size() > maxBytes) {
        Fail(std::string(name) + " is too long");
    }
    return text;
}

std::string BodyReader::String(const char* name, std::size_t maxBytes) const {
    auto value = OptionalString(name, maxBytes);
    if (!value) {
        Fail(std::string("missing ") + name);
    }
    return *value;
}

std::optional<std::int64_t> BodyReader::OptionalInteger(const char* name, std::int64_t min,
                                                        std::int64_t max) const {
    const json* value = Find(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::int64_t number;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test must come first. The bound is checked before the cast because
    // 18446744073709551615 would become -1 as a signed number.
    if (value->is_number_unsigned()) {
        auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) {
            Fail(std::string(name) + " is out of range");
        }
        number = static_cast<std::int64_t>(u);
    } else if (value->is_number_integer()) {
        number = value->get<std::int64_t>();
    } else {
        // Floating-point values end here even when whole, so 5.0 is refused like 1e30.
        Fail(std::string(name) + " must be an integer");
    }
    if (number < min || number > max) {
        Fail(std::string(name) + " is out of range");
    }
    return number;
}

std::int64_t BodyReader::Integer(const char* name, std::int64_t min, std::int64_t max) const {
    auto value = OptionalInteger(name, min, max);
    if (!value) {
        Fail(std::string("missing ") + name);
    }
    return *value;
}

std::optional<bool> BodyReader::OptionalBool(const char* name) const {
    const json* value = Find(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        Fail(std::string(name) + " must be a boolean");
    }
    return value->get<bool>();
}

bool BodyReader::Bool(const char* name) const {
    auto value = OptionalBool(name);
    if (!value) {
        Fail(std::string("missing ") + name);
    }
    return *value;
}

std::vector<std::string> BodyReader::StringArray(const char* name, std::size_t maxItems,
                                                 std::size_t maxBytes) const {
    const json* value = Find(name);
    // A missing list reads as an empty one; a caller that must tell them apart can ask Has.
    if (value == nullptr) {
        return {};
    }
    if (!value->is_array()) {
        Fail(std::string(name) + " must be an array");
    }
    if (value->size() > maxItems) {
        Fail(std::string(name) + " has too many items");
    }
    std::vector<std::string> out;
    out.reserve(value->size());
    for (const auto& item : *value) {
        // The type test must come first, since get_ref throws a library exception on a value that
        // is not a string. One bad item refuses the whole list.
        if (!item.is_string() || item.get_ref<const std::string&>().size() > maxBytes) {
            Fail(std::string(name) + " must hold short strings");
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Returns a reference into the body rather than a copy, so the result lives no longer than the
// body does.
const json& BodyReader::Object(const char* name) const {
    const json* value = Find(name);
    if (value == nullptr) {
        Fail(std::string("missing ") + name);
    }
    if (!value->is_object()) {
        Fail(std::string(name) + " must be an object");
    }
    return *value;
}

}  // namespace Tovu::TestServer
