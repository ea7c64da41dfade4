/*
 * Builds text from a format string with numbered items such as "{0}", "{1,8}" or "{0:N2}".
 * FormatComposite copies plain text and hands the inside of each item to FormatItem, which parses
 * index, alignment and pattern, has FormatNumber render numeric arguments in the current culture,
 * and pads the result. A malformed format ends in Malformed, which throws a FormatException;
 * TryFormatComposite turns that into the unformatted string.
 */
#include "core/views/CompositeFormat.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Exception.h"
#include "engine/device/Culture.h"

namespace Tovu::Core {

namespace {

// Does not return, so callers can go on as if the checked condition held. The message carries both
// the reason and the full format string.
[[noreturn]] void Malformed(std::string_view format, const std::string& why) {
    throw Engine::FormatException("Input string was not in a correct format (" + why + "): \"" +
                                  std::string(format) + "\"");
}

// Reads the digits after the format letter: "N3" gives 3, and a lone "N" gives the fallback. The
// limit is tested after each digit, so value cannot pass 999 before the throw, however long the
// pattern is.
int ReadPrecision(std::string_view pattern, std::string_view format, int fallback) {
    if (pattern.size() <= 1) {
        return fallback;
    }
    int value = 0;
    for (char c : pattern.substr(1)) {
        if (c < '0' || c > '9') {
            Malformed(format, "unknown number format '" + std::string(pattern) + "'");
        }
        value = value * 10 + (c - '0');
        if (value > 99) {
            Malformed(format, "precision above 99");
        }
    }
    return value;
}

// Needs arg.number to be set, which FormatItem checks before calling; arg.integer is set only for
// whole numbers. The ready-made arg.text serves for an empty pattern, for a plain "G" and for a
// non-finite value under "F".
std::string FormatNumber(const FormatArgument& arg, std::string_view pattern, std::string_view format) {
    if (pattern.empty()) {
        return arg.text;
    }
    const Engine::Culture& culture = Engine::Culture::Current();
    const char kind = pattern[0];
    switch (kind) {
        case 'N':
        case 'n': {
            const int decimals = ReadPrecision(pattern, format, 2);
            if (decimals > 15) {
                Malformed(format, "too many decimals");
            }
            // Whole numbers keep to the integer overload, since a double cannot hold every large
            // 64-bit value exactly.
            return arg.integer ? culture.FormatNumber(*arg.integer, decimals)
                               : culture.FormatNumber(*arg.number, decimals);
        }
        case 'F':
        case 'f': {
            const int decimals = ReadPrecision(pattern, format, 2);
            if (!std::isfinite(*arg.number)) {
                return arg.text;
            }
            // Large enough for the longest case: 309 digits before the point, 99 after it, the
            // point, a sign and the terminator come to 411.
            char buffer[512];
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, *arg.number);
            std::string text = buffer;
            if (!text.empty() && text[0] == '-') {
                text.replace(0, 1, culture.negativeSign);
            }
            if (auto point = text.find('.'); point != std::string::npos) {
                text.replace(point, 1, culture.decimalSeparator);
            }
            return text;
        }
        case 'D':
        case 'd':
        case 'X':
        case 'x': {
            if (!arg.integer) {
                Malformed(format, "'" + std::string(pattern) + "' needs a whole number");
            }
            const int digits = ReadPrecision(pattern, format, 0);
            const bool negative = *arg.integer < 0;
            // Negated as unsigned, because the lowest signed value has no positive counterpart.
            // For -5 the cast gives 2^64 - 5, and 0 minus that wraps round to 5.
            const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(*arg.integer)
                                            : static_cast<std::uint64_t>(*arg.integer);
            char buffer[32];
            if (kind == 'D' || kind == 'd') {
                std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(magnitude));
            } else {
                // Hex shows the two's complement bits and no sign, so -1 prints as sixteen F
                // digits.
                const auto bits = static_cast<std::uint64_t>(*arg.integer);
                std::snprintf(buffer, sizeof buffer, kind == 'X' ? "%llX" : "%llx",
                              static_cast<unsigned long long>(bits));
            }
            std::string text = buffer;
            if (static_cast<int>(text.size()) < digits) {
                // The precision counts digits only, so the zeros go in before the sign: -5 under
                // "D3" becomes "005" and then "-005".
                text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
            }
            if (negative && (kind == 'D' || kind == 'd')) {
                text.insert(0, culture.negativeSign);
            }
            return text;
        }
        case 'G':
        case 'g':
            if (pattern.size() == 1) {
                return arg.text;
            }
            // A "G" with a precision, such as "G5", leaves the switch and is rejected below.
            break;
        default:
            break;
    }
    Malformed(format, "unknown number format '" + std::string(pattern) + "'");
}

// Parses the inside of one item in the order index, optional comma and alignment, optional colon
// and pattern. Spaces are skipped around the index and the alignment; i marks how far the parse
// has come.
std::string FormatItem(std::string_view item, std::string_view format,
                       const std::vector<FormatArgument>& args) {
    std::size_t i = 0;
    while (i < item.size() && item[i] == ' ') {
        ++i;
    }
    std::size_t index = 0;
    const std::size_t digitsStart = i;
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') {
        index = index * 10 + static_cast<std::size_t>(item[i] - '0');
        // Tested at each digit, so a long run of digits cannot overflow the index; the alignment
        // below is limited the same way.
        if (index > 1000000) {
            Malformed(format, "index too large");
        }
        ++i;
    }
    if (i == digitsStart) {
        Malformed(format, "an item without an index");
    }
    while (i < item.size() && item[i] == ' ') {
        ++i;
    }
    int alignment = 0;
    if (i < item.size() && item[i] == ',') {
        ++i;
        while (i < item.size() && item[i] == ' ') {
            ++i;
        }
        bool left = false;
        if (i < item.size() && item[i] == '-') {
            left = true;
            ++i;
        }
        const std::size_t start = i;
        while (i < item.size() && item[i] >= '0' && item[i] <= '9') {
            alignment = alignment * 10 + (item[i] - '0');
            if (alignment > 10000) {
                Malformed(format, "alignment too large");
            }
            ++i;
        }
        if (i == start) {
            Malformed(format, "an alignment without digits");
        }
        while (i < item.size() && item[i] == ' ') {
            ++i;
        }
        if (left) {
            alignment = -alignment;
        }
    }
    std::string_view pattern;
    if (i < item.size() && item[i] == ':') {
        // Everything after the colon belongs to the pattern, spaces included, so for a number "{0:
        // N0}" is rejected as an unknown format.
        pattern = item.substr(i + 1);
        i = item.size();
    }
    // Catches leftovers such as the x in "{0 x}".
    if (i != item.size()) {
        Malformed(format, "unexpected text in an item");
    }
    if (index >= args.size()) {
        Malformed(format, "index " + std::to_string(index) + " without an argument");
    }
    const FormatArgument& arg = args[index];
    // A pattern has no effect on an argument without a number: its text is used as it is.
    std::string text = arg.number ? FormatNumber(arg, pattern, format) : arg.text;
    const auto width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    // The width is a minimum, so longer text is not cut. "{0,6}" with "42" puts four spaces in
    // front, and "{0,-6}" puts them behind. The size is counted in chars, so a multi-byte
    // character counts more than once.
    if (text.size() < width) {
        if (alignment > 0) {
            text.insert(0, width - text.size(), ' ');
        } else {
            text.append(width - text.size(), ' ');
        }
    }
    return text;
}

}  // namespace

std::string FormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{') {
            // Doubled braces stand for one literal brace and are tested before items, so "{{0}}"
            // comes out as "{0}" with no argument read.
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out.push_back('{');
                ++i;
                continue;
            }
            // The first closing brace ends the item, even if another follows. In "{0:N0}}" the
            // second one is therefore left over and rejected as unopened.
            const std::size_t close = format.find('}', i + 1);
            if (close == std::string_view::npos) {
                Malformed(format, "an item without its closing brace");
            }
            const std::string_view item = format.substr(i + 1, close - i - 1);
            if (item.find('{') != std::string_view::npos) {
                Malformed(format, "a brace inside an item");
            }
            out += FormatItem(item, format, arguments);
            // Continues from the closing brace, which the loop's own step then passes.
            i = close;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            Malformed(format, "a closing brace without its opening one");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// For callers that would rather show the raw format than fail: any output built before the error
// is dropped and the format comes back unchanged. Exceptions of other types still pass through.
std::string TryFormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments) {
    try {
        return FormatComposite(format, arguments);
    } catch (const Engine::FormatException&) {
        return std::string(format);
    }
}

}  // namespace Tovu::Core
