#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/base/Exception.h"
#include "engine/base/Math.h"
#include "engine/time/Clock.h"

// The game's everyday helpers: tests on collections and texts, the short number format of counters, random
// picks, dates against the clock, link query parsing and diagnostics. The scene-object helpers are in
// GeneralExtensionsScene.h, the stored-settings JSON of data assets in GeneralExtensionsPrefs.h; all of them
// live in the one namespace GeneralExtensions, so callers write GeneralExtensions::KiloFormat(gold).
// Numbers are formatted with Engine::Culture::Current() (en-US in the game). Main thread only.
namespace Tovu::Extensions::GeneralExtensions {

// ---- Collections and texts ----

// True for a null pointer or an empty collection.
template <class C>
requires requires(const C& c) {
    std::empty(c);
}
bool IsNullOrEmpty(const C* collection) {
    return collection == nullptr || std::empty(*collection);
}
template <class C>
requires requires(const C& c) {
    std::empty(c);
}
bool IsNullOrEmpty(const C& collection) {
    return std::empty(collection);
}
inline bool IsNullOrEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}
inline bool IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

inline bool HasValue(std::string_view text) {
    return !text.empty();
}
inline bool HasValue(const char* text) {
    return !IsNullOrEmpty(text);
}
inline bool HasValue(const std::optional<std::string>& text) {
    return !IsNullOrEmpty(text);
}

// Sets every element to `with`.
template <class T>
void Fill(std::span<T> array, const T& with) {
    std::fill(array.begin(), array.end(), with);
}
template <class T>
void Fill(std::vector<T>& array, const T& with) {
    std::fill(array.begin(), array.end(), with);
}

// The generator Shuffle draws from: seeded from the clock when first used.
std::mt19937& ShuffleRandom();

// The same elements in a new random order: each element gets a random non-negative key and the elements are
// ordered by key, equal keys keeping their source order. Every call draws new keys.
template <class T>
std::vector<T> Shuffle(const std::vector<T>& source) {
    std::uniform_int_distribution<std::int32_t> keys(0, std::numeric_limits<std::int32_t>::max());
    std::vector<std::pair<std::int32_t, std::size_t>> order;
    order.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        order.emplace_back(keys(ShuffleRandom()), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(source.size());
    for (const auto& [key, index] : order) {
        out.push_back(source[index]);
    }
    return out;
}

// Removes and returns the first element. ArgumentOutOfRangeException for an empty list.
template <class T>
T PopFirst(std::vector<T>& list) {
    if (list.empty()) {
        throw Engine::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than "
            "the size of the collection. (Parameter 'index')");
    }
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
}
template <class T>
T PopFirst(std::vector<T>* list) {
    if (list == nullptr) {
        throw Engine::ArgumentOutOfRangeException(
            "Index was out of range: the list is null. (Parameter 'index')");
    }
    return PopFirst(*list);
}

// A uniform random index in [0, count) from the engine's shared generator.
int RandomIndex(std::size_t count);

// The element at a uniform random position (the engine's shared generator). ArgumentOutOfRangeException for
// an empty list.
template <class T>
const T& RandomElement(const std::vector<T>& list) {
    if (list.empty()) {
        throw Engine::ArgumentOutOfRangeException(
            "Index was out of range: the list is empty. (Parameter 'index')");
    }
    return list[static_cast<std::size_t>(RandomIndex(list.size()))];
}
// Null for a null list.
template <class T>
const T* RandomElement(const std::vector<T>* list) {
    return list == nullptr ? nullptr : &RandomElement(*list);
}

namespace Detail {
template <class F>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

// Only function pointers and std::function can be null; any other callable is always set.
template <class F>
bool IsNullCallable(const F& f) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
        return f == nullptr;
    } else if constexpr (IsStdFunction<F>::value) {
        return !f;
    } else {
        return false;
    }
}
}  // namespace Detail

// The element with the smallest key; on equal keys the earliest one (only a strictly smaller key replaces
// it). `comparer(a, b)` is "a before b"; by default the key type's "<". A null selector fails with
// ArgumentNullException naming "selector", a null source with one naming "source", an empty source with
// InvalidOperationException "Sequence contains no elements".
template <class Range, class Selector, class Comparer = std::less<>>
auto MinBy(const Range& source, const Selector& selector, const Comparer& comparer = {}) {
    if (Detail::IsNullCallable(selector)) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'selector')");
    }
    auto it = std::begin(source);
    const auto end = std::end(source);
    if (it == end) {
        throw Engine::InvalidOperationException("Sequence contains no elements");
    }
    using Element = std::remove_cvref_t<decltype(*it)>;
    Element best = *it;
    auto bestKey = std::invoke(selector, best);
    for (++it; it != end; ++it) {
        auto key = std::invoke(selector, *it);
        if (std::invoke(comparer, key, bestKey)) {
            best = *it;
            bestKey = std::move(key);
        }
    }
    return best;
}
template <class Range, class Selector, class Comparer = std::less<>>
auto MinBy(const Range* source, const Selector& selector, const Comparer& comparer = {}) {
    if (source == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'source')");
    }
    return MinBy(*source, selector, comparer);
}

// The texts joined with the delimiter.
std::string ToString(const std::vector<std::string>& list, std::string_view delimiter = ",");

// "collect_gold" gives "CollectGold": lower-cased, "_" read as a word break, each word's first letter upper
// case, the breaks removed. Letters are the ASCII ones; other characters pass unchanged.
std::string ToPascalCase(std::string_view text);

// "<b>" + text + "</b>".
std::string Bold(std::string_view text);

// "<color=#RRGGBB>" + text + "</color>" (upper-case hexadecimal, alpha left out).
std::string AddColor(std::string_view text, const Engine::Color& color);

// The text without control characters (U+0000 to U+001F, U+007F to U+009F) and without the direction marks
// U+200E and U+200F, which localised store prices carry. Malformed UTF-8 bytes are kept as they are.
std::string FixRtlMark(std::string_view text);

// A copy of the colour with its alpha replaced.
constexpr Engine::Color SetAlpha(Engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// from <= value <= to.
template <class T>
bool IsInRange(const T& value, const T& from, const T& to) {
    return from <= value && value <= to;
}

// ---- Numbers ----

// The short number format of counters. Below `minValueToRound`: the number with group separators
// (12,345). From there: thousands ("12.3K"), millions ("1.2M") or billions ("1.2B"), with at most one
// decimal, cut rather than rounded (99,999 gives "99.9K"); a zero decimal and a zero integer part are not
// shown ("2K", ".5K"). Separators and the minus sign come from the current culture.
std::string KiloFormat(std::int64_t number, std::int64_t minValueToRound = 1000);
std::string KiloFormat(int number, std::int64_t minValueToRound = 1000);
// The text read as a whole number (optional sign, digits, surrounding white space); text that is not one is
// returned unchanged.
std::string KiloFormat(const std::string& number, std::int64_t minValueToRound = 1000);

// ---- Random picks ----

// The index picked by `val` in a table of percentages: the first index whose running total (entries 0..k)
// reaches `val`; the last index when none does before it. IndexOutOfRangeException for an empty table.
int GetIndexInPercentageArray(std::span<const int> percentageArray, int val);
// The same with `val` drawn from 0 to 100 inclusive (the engine's shared generator).
int GetRandomIndexInPercentageArray(std::span<const int> percentageArray);

// ---- Dates (UTC, against the engine clock) ----

using TimeSpan = std::chrono::system_clock::duration;

// date - now (negative for past dates).
TimeSpan TimeFromNow(Engine::UtcTime date);
bool IsFutureDate(Engine::UtcTime date);
// False when there is no date.
bool IsFutureDate(const std::optional<Engine::UtcTime>& date);
// False when the text is not an ISO 8601 date; text without a zone is read as UTC.
bool IsFutureDate(std::string_view date);
bool IsFutureDate(const char* date);

// ---- Promises ----

// True when there is a promise and it is still pending.
template <class T>
bool IsPending(const Engine::Promise<T>* promise) {
    return promise != nullptr && promise->IsPending();
}
template <class T>
bool IsPending(const std::optional<Engine::Promise<T>>& promise) {
    return promise.has_value() && promise->IsPending();
}
template <class T>
bool IsPending(const Engine::Promise<T>& promise) {
    return promise.IsPending();
}

// ---- Paths ----

// The part of `path` after the last occurrence of the directory `parentDirName` ("/" added when missing),
// with everything from the path's first "." on removed. Nothing for an empty path or one without that
// directory.
std::optional<std::string> GetRelativePathToParentDirectory(std::string_view path,
                                                            std::string_view parentDirName);
// The same below the built-in resources folder "Resources": an authoring path to a resource path.
std::optional<std::string> GetRelativePathInResourcesFolder(std::string_view path);

// ---- Links ----

// The query of a link as key/value pairs: the text between the first "?" and a second "?" (or the end), split
// at "&"; each piece split at "=" into key and value (anything after a further "=" is dropped); pieces
// without "=" are skipped; a later key replaces an earlier one. Nothing is decoded or trimmed. A blank link,
// or one without "?", gives no pairs.
std::map<std::string, std::string> ExtractQueryParams(std::string_view link);

// ---- Diagnostics ----

// One field to check in ValidateFields: its name and whether it is set. Built from anything that tests as a
// flag (pointers, shared_ptr, Ref, optional).
struct FieldCheck {
    template <class P>
    FieldCheck(std::string_view fieldName, const P& field)
        : name(fieldName), isSet(static_cast<bool>(field)) {}

    std::string_view name;
    bool isSet;
};

// False, with the error line "field <name> is null!", at the first field that is not set; true otherwise.
// C++ cannot list an object's fields, so the owner names the ones that must be wired.
bool ValidateFields(std::initializer_list<FieldCheck> fields);

// Logs each of several failures of one task as an error "Error in task - Message - <message>"; nothing for
// an empty list. Never throws.
void PrintAggregatedExceptions(const std::vector<std::exception_ptr>& exceptions);

}  // namespace Tovu::Extensions::GeneralExtensions
