#include "engine/data/Json.h"

#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {

constexpr int kMaxDepth = 256;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The deepest nesting of arrays and objects, strings skipped. The reader and the value copies recurse per
// level, so text from outside must not choose how deep they go.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

JsonParseError::JsonParseError(std::string path, std::string problem)
    : Exception(path.empty() ? "JSON: " + problem : "JSON member \"" + path + "\": " + problem),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

std::string JsonReadContext::Path() const {
    std::string path;
    for (const Segment& s : segments_) {
        if (s.name != nullptr || s.key != nullptr) {
            if (!path.empty()) {
                path += '.';
            }
            path += s.name != nullptr ? std::string(s.name) : *s.key;
        } else {
            path += '[';
            path += std::to_string(s.index);
            path += ']';
        }
    }
    return path;
}

void JsonReadContext::Fail(const std::string& problem) const {
    throw JsonParseError(Path(), problem);
}

void JsonReadContext::Warn(const std::string& problem) const {
    const std::string path = Path();
    Console::Warning(path.empty() ? "JSON: " + problem : "JSON member \"" + path + "\": " + problem);
}

JsonValue ParseJsonText(std::string_view text) {
    if (NestsTooDeep(text)) {
        throw JsonParseError("", "the text nests deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message quotes the text near the fault; the text may hold secrets, so give the place.
        throw JsonParseError("", "the text is not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        // A number too large for a double ("1e400") fails as out_of_range, not as parse_error; it is bad text
        // all the same, and its message quotes the number.
        throw JsonParseError("", "the text holds a number out of range");
    }
}

std::string DumpJsonText(const JsonValue& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace Detail {

std::string DescribeJsonType(const JsonValue& j) {
    switch (j.type()) {
        case JsonValue::value_t::null:
            return "null";
        case JsonValue::value_t::boolean:
            return "a boolean";
        case JsonValue::value_t::string:
            return "a string";
        case JsonValue::value_t::array:
            return "an array";
        case JsonValue::value_t::object:
            return "an object";
        case JsonValue::value_t::number_float:
            return "a number with a fraction";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
            return "an integer";
        default:
            return "a binary value";
    }
}

const JsonValue* FindMember(const JsonValue& object, const char* name) {
    auto exact = object.find(name);
    if (exact != object.end()) {
        return &*exact;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) {
            return &it.value();
        }
    }
    return nullptr;
}

double WidenFloat(float value) {
    // The shortest text that reads back as the same float, so 0.1f is written 0.1, not 0.100000001490116.
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char buffer[32];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = 0;
    std::from_chars(buffer, printed.ptr, wide);
    return wide;
}

std::string TypeTextOf(const JsonValue& object) {
    const JsonValue* type = FindMember(object, "type");
    if (type == nullptr || type->is_null()) {
        return {};
    }
    return type->is_string() ? type->get<std::string>() : DumpJsonText(*type);
}

}  // namespace Detail

}  // namespace Tovu::Engine
