/*
 * Builds texts, picks and checks from values the caller passes in, leaving that input unchanged.
 * The longest path is KiloFormat: a text goes through ParseWholeNumber, the number selects a row
 * of limits, and FormatScaled divides with exact integers and writes the digits. The link and path
 * helpers work on views and copy what they return. ShuffleRandom keeps its own generator, the
 * other random picks share the engine's, and the date tests read the engine clock at each call.
 */
#include "core/extensions/GeneralExtensions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/logger/TovuLogger.h"
#include "engine/base/Random.h"
#include "engine/data/Iso8601.h"
#include "engine/device/Culture.h"
#include "engine/time/Time.h"

namespace Tovu::Extensions::GeneralExtensions {

using Core::Logger::TovuLogger;
using Engine::Culture;

// Seeded once, on the first call, from both clocks mixed by exclusive or. Draw through the
// reference: a copy would leave the shared state unmoved, and the same numbers would come again.
std::mt19937& ShuffleRandom() {
    static std::mt19937 random(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                   std::chrono::system_clock::now().time_since_epoch().count()));
    return random;
}

// The upper limit is exclusive. Callers rule out zero first, as RandomElement does by throwing,
// and the count has to fit an int.
int RandomIndex(std::size_t count) {
    return Engine::Random::Shared().Range(0, static_cast<int>(count));
}

std::string ToString(const std::vector<std::string>& list, std::string_view delimiter) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += delimiter;
        }
        out += list[i];
    }
    return out;
}

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char ToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
// Bytes of multi-byte UTF-8 characters count as letters: they neither start a word nor get changed.
bool IsWordChar(char c) {
    return IsAsciiLetter(c) || (static_cast<unsigned char>(c) & 0x80) != 0;
}

}  // namespace

// One pass with one flag. A separator clears it, but so does a digit or other ASCII sign, which is
// kept: "player2name" gives "Player2Name". Capitals inside a word do not survive: "iPhone_x" gives
// "IphoneX".
std::string ToPascalCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool previousIsLetter = false;
    for (char c : text) {
        if (c == '_' || c == ' ') {
            previousIsLetter = false;
            continue;
        }
        c = ToLower(c);
        if (IsAsciiLetter(c) && !previousIsLetter) {
            c = ToUpper(c);
        }
        previousIsLetter = IsWordChar(c);
        out += c;
    }
    return out;
}

std::string Bold(std::string_view text) {
    std::string out = "<b>";
    out += text;
    out += "</b>";
    return out;
}

std::string AddColor(std::string_view text, const Engine::Color& color) {
    // Anything not finite becomes 0, infinity included; 0.5 gives 127.5, rounds to 128 and prints
    // as 80. The clamp keeps each channel at two digits, so three of them and the terminating zero
    // fill the buffer exactly.
    const auto channel = [](float v) {
        const float clamped = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        return static_cast<unsigned>(std::lround(clamped * 255.0f));
    };
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    std::string out = "<color=#";
    out += hex;
    out += ">";
    out += text;
    out += "</color>";
    return out;
}

// Copies every byte that no test matches. In valid UTF-8, C2 and E2 occur only as lead bytes, so
// no test can match in the middle of a character. Tabs and line breaks are removed too.
std::string FixRtlMark(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x20 || b0 == 0x7F) {
            ++i;
            continue;
        }
        // U+0080..U+009F: C2 80..C2 9F.
        if (b0 == 0xC2 && i + 1 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            if (b1 >= 0x80 && b1 <= 0x9F) {
                i += 2;
                continue;
            }
        }
        // U+200E, U+200F: E2 80 8E, E2 80 8F.
        if (b0 == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            if (b2 == 0x8E || b2 == 0x8F) {
                i += 3;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

// ---- KiloFormat ----

namespace {

using Wide = __int128;
using UWide = unsigned __int128;

std::string Digits(UWide v) {
    if (v == 0) {
        return "0";
    }
    std::string out;
    while (v > 0) {
        out += static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// `value` divided by 1000^groups, rounded half away from zero to `decimals` (0 or 1) decimals; a zero
// integer part and a zero decimal are left out, and so is the sign of a result that rounds to zero.
std::string FormatScaled(Wide value, int groups, int decimals, const Culture& culture) {
    const bool negative = value < 0;
    // Negating in 128 bits works even for the lowest 64-bit number, and the multiplication by ten
    // below stays in range as well.
    const UWide magnitude = negative ? static_cast<UWide>(-value) : static_cast<UWide>(value);
    UWide divisor = 1;
    for (int i = 0; i < groups; ++i) {
        divisor *= 1000;
    }
    const UWide scale = decimals > 0 ? 10 : 1;
    const UWide scaled = magnitude * scale;
    UWide rounded = scaled / divisor;
    // Finds a half without fractions by doubling the remainder. 12,295 with one group and one
    // decimal gives 122,950 / 1000 = 122, remainder 950, so it becomes 123 and is written as 12.3.
    if ((scaled % divisor) * 2 >= divisor) {
        ++rounded;
    }
    const UWide integerPart = rounded / scale;
    const UWide fraction = rounded % scale;
    std::string out;
    if (negative && rounded != 0) {
        out += culture.negativeSign;
    }
    if (integerPart != 0) {
        out += Digits(integerPart);
    }
    if (fraction != 0) {
        out += culture.decimalSeparator;
        out += Digits(fraction);
    }
    return out;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The whole text has to be consumed, so "12a", "12.5" and numbers beyond 64 bits give nothing.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars accepts a minus but no plus, so the plus is removed here. The check for a
    // minus keeps "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string KiloFormat(std::int64_t number, std::int64_t minValueToRound) {
    const Culture& culture = Culture::Current();
    // The comparison is signed: with the default threshold, zero and negative numbers are written
    // in full here.
    if (number < minValueToRound) {
        return culture.FormatN0(number);
    }
    struct Row {
        std::int64_t upTo;  // inclusive
        std::int64_t offset;
        int groups;
        int decimals;
        const char* suffix;
    };
    // The offset takes away half of the first hidden digit, so rounding the shown digits cuts instead.
    static constexpr Row kRows[] = {
        {9'999, 5, 1, 1, "K"},         {99'999, 50, 1, 1, "K"},         {999'999, 500, 1, 0, "K"},
        {9'999'999, 5'000, 2, 1, "M"}, {99'999'999, 50'000, 2, 1, "M"}, {999'999'999, 500'000, 2, 0, "M"},
    };
    // Limits ascend, so the first one that holds decides. 99,999 takes the second row: less 50 it
    // is 99,949, or 999.49 tenths of a thousand, which rounds to 999 and gives "99.9K". An exact
    // 12,300 becomes 122.5 tenths, and the half rounds back up to "12.3K".
    for (const Row& row : kRows) {
        if (number <= row.upTo) {
            return FormatScaled(static_cast<Wide>(number) - row.offset, row.groups, row.decimals, culture) +
                   row.suffix;
        }
    }
    return FormatScaled(static_cast<Wide>(number) - 5'000'000, 3, 1, culture) + "B";
}

std::string KiloFormat(int number, std::int64_t minValueToRound) {
    return KiloFormat(static_cast<std::int64_t>(number), minValueToRound);
}

std::string KiloFormat(const std::string& number, std::int64_t minValueToRound) {
    const auto parsed = ParseWholeNumber(number);
    return parsed ? KiloFormat(*parsed, minValueToRound) : number;
}

// ---- Random picks ----

int GetIndexInPercentageArray(std::span<const int> percentageArray, int val) {
    if (percentageArray.empty()) {
        throw Engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    if (percentageArray.size() == 1) {
        return 0;
    }
    // At step k this holds the sum of entries 0 to k. For entries 20, 30, 50 and a value of 50 it
    // is first 20, too small, then 50, which gives index 1. The 64-bit type leaves room for sums
    // beyond an int.
    std::int64_t total = percentageArray[0];
    const std::size_t last = percentageArray.size() - 1;
    for (std::size_t k = 0; k < last; ++k) {
        if (total >= val) {
            return static_cast<int>(k);
        }
        total += percentageArray[k + 1];
    }
    return static_cast<int>(last);
}

int GetRandomIndexInPercentageArray(std::span<const int> percentageArray) {
    const int v = Engine::Random::Shared().Range(0, 101);
    return GetIndexInPercentageArray(percentageArray, v);
}

// ---- Dates ----

TimeSpan TimeFromNow(Engine::UtcTime date) {
    return date - Engine::Time::UtcNow();
}

bool IsFutureDate(Engine::UtcTime date) {
    return date > Engine::Time::UtcNow();
}

bool IsFutureDate(const std::optional<Engine::UtcTime>& date) {
    return date.has_value() && IsFutureDate(*date);
}

bool IsFutureDate(std::string_view date) {
    const auto parsed = Engine::Iso8601::Parse(date);
    return parsed.has_value() && IsFutureDate(*parsed);
}

// The null test comes first because a string_view cannot be built from null. The explicit
// conversion selects the string_view overload; passing the pointer on would call this function
// again.
bool IsFutureDate(const char* date) {
    return date != nullptr && IsFutureDate(std::string_view(date));
}

// ---- Paths ----

std::optional<std::string> GetRelativePathToParentDirectory(std::string_view path,
                                                            std::string_view parentDirName) {
    if (path.empty()) {
        return std::nullopt;
    }
    // The cut comes before the search: "Assets/Resources/ui/icon.png" becomes
    // "Assets/Resources/ui/icon", and searching for "Resources/" then leaves "ui/icon".
    const std::size_t dot = path.find('.');
    if (dot != std::string_view::npos) {
        path = path.substr(0, dot);
    }
    std::string directory(parentDirName);
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    const std::size_t at = path.rfind(directory);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(path.substr(at + directory.size()));
}

std::optional<std::string> GetRelativePathInResourcesFolder(std::string_view path) {
    return GetRelativePathToParentDirectory(path, "Resources");
}

// ---- Links ----

namespace {

// Returns at least one piece, so callers can read index 0 unchecked; neighbouring separators give
// empty pieces. The pieces are views and must not outlive the text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsWhiteSpace(c); });
}

}  // namespace

std::map<std::string, std::string> ExtractQueryParams(std::string_view link) {
    std::map<std::string, std::string> out;
    if (IsBlank(link)) {
        return out;
    }
    const auto parts = Split(link, '?');
    if (parts.size() < 2) {
        return out;
    }
    // For "x?a=1&b&a=3" the pieces are "a=1", "b" and "a=3"; "b" has no second part and is
    // skipped, so the result is a = 3. A piece "a=" is kept with an empty value.
    for (std::string_view piece : Split(parts[1], '&')) {
        const auto pair = Split(piece, '=');
        if (pair.size() < 2) {
            continue;
        }
        out.insert_or_assign(std::string(pair[0]), std::string(pair[1]));
    }
    return out;
}

// ---- Diagnostics ----

bool ValidateFields(std::initializer_list<FieldCheck> fields) {
    for (const FieldCheck& field : fields) {
        if (!field.isSet) {
            TovuLogger::Error("field " + std::string(field.name) + " is null!");
            return false;
        }
    }
    return true;
}

void PrintAggregatedExceptions(const std::vector<std::exception_ptr>& exceptions) {
    for (const auto& e : exceptions) {
        // Rethrowing a null exception_ptr is undefined behaviour, so empty entries are passed
        // over.
        if (!e) {
            continue;
        }
        std::string message;
        // An exception_ptr cannot be read directly; rethrowing it gives access to what(). Types
        // outside std::exception get the engine's description instead.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& failure) {
            message = failure.what();
        } catch (...) {
            message = Engine::DescribeException(e);
        }
        TovuLogger::Error(e, "Error in task - Message - " + message);
    }
}

}  // namespace Tovu::Extensions::GeneralExtensions
