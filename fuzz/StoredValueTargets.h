#pragma once

// What the game reads back from the device's stored settings, one target per stored type: the value assets of
// core/variables (their JSON stored form), the stored arrays and packed values of core/prefs, and the SQLite
// store itself. Each target takes arbitrary stored text, reads it as the game does, and checks what the
// reader promises: it never throws or crashes, a read never changes what is stored, and whatever it read
// writes back and reads again to the same thing. Shared by the fuzzer and the seed maker so that a seed's
// first byte picks the same target.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/prefs/ArrayPrefs.h"
#include "core/prefs/StringsPrefsArray.h"
#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "core/variables/DateTimeVar.h"
#include "core/variables/FloatVar.h"
#include "core/variables/IntRangeVar.h"
#include "core/variables/IntVar.h"
#include "core/variables/LongVar.h"
#include "core/variables/StringVar.h"
#include "core/variables/Vector3Var.h"
#include "engine/device/Prefs.h"
#include "engine/device/SqlitePrefsStore.h"
#include "engine/device/Utf16.h"

namespace Tovu::Fuzz {

struct StoredValueTarget {
    std::string name;
    // Reads `text` as the device's stored entry; aborts on a broken promise.
    std::function<void(std::string_view)> read;
    // Stored entries written by the game's own writers, for the seed corpus.
    std::function<std::vector<std::string>()> samples;
};

[[noreturn]] inline void Fail(const std::string& what, std::string_view text = {}) {
    std::fprintf(stderr, "%s\nstored text (%zu bytes): %.*s\n", what.c_str(), text.size(),
                 static_cast<int>(std::min<std::size_t>(text.size(), 400)), text.data());
    std::abort();
}

inline constexpr const char* kKey = "fuzz.value";

// The stored entry as the writers left it.
inline std::string StoredText() {
    return Engine::Prefs::GetString(kKey);
}

// ---- Value assets: their stored JSON form.

template <class Var>
void ReadVar(std::string_view text) {
    Engine::Prefs::DeleteAll();
    Engine::Prefs::SetString(kKey, std::string(text));
    Var var;
    var.prefsKey = kKey;
    const bool loaded = var.Load();  // must never throw: a stored value that does not read gives the default
    if (StoredText() != text) {
        Fail(std::string(typeid(Var).name()) + ": Load changed the stored entry", text);
    }
    if (!loaded) {
        return;
    }
    var.Save();
    const std::string written = StoredText();
    Var again;
    again.prefsKey = kKey;
    if (!again.Load()) {
        Fail(std::string(typeid(Var).name()) + ": a saved value does not load: " + written, text);
    }
    again.Save();
    if (StoredText() != written) {
        Fail(std::string(typeid(Var).name()) + ": a saved value loads differently:\n" + written + "\n" +
                 StoredText(),
             text);
    }
}

template <class Var>
std::vector<std::string> VarSamples(std::vector<typename Var::ValueType> values) {
    std::vector<std::string> out;
    for (typename Var::ValueType value : values) {
        Engine::Prefs::DeleteAll();
        Var var;
        var.prefsKey = kKey;
        var.defaultValue = value;
        var.value = std::move(value);
        var.Save();
        out.push_back(StoredText());
    }
    return out;
}

// ---- Stored arrays and packed values.

// Compares floats by their bits, so NaNs and signed zeros count as the values they are.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
inline bool SameBits(const std::vector<bool>& a, const std::vector<bool>& b) {
    return a == b;
}
inline bool SameBits(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a == b;
}

// Reads the entry with `get`; what it read, stored again with `set`, must read back the same.
template <class T>
void ReadArray(std::string_view text, const char* what, std::vector<T> (*get)(const std::string&),
               bool (*set)(const std::string&, const std::vector<T>&)) {
    Engine::Prefs::DeleteAll();
    Engine::Prefs::SetString(kKey, std::string(text));
    const std::vector<T> read = get(kKey);
    if (StoredText() != text) {
        Fail(std::string(what) + ": a read changed the stored entry", text);
    }
    if (read.empty()) {
        return;
    }
    if (!set(kKey, read)) {
        Fail(std::string(what) + ": what was read cannot be stored again", text);
    }
    const std::vector<T> again = get(kKey);
    if (!SameBits(read, again)) {
        Fail(std::string(what) + ": what was read reads back differently after a store", text);
    }
}

template <class T, bool (*Set)(const std::string&, std::span<const T>)>
bool SetSpan(const std::string& key, const std::vector<T>& values) {
    return Set(key, std::span<const T>(values));
}

template <class T, std::vector<T> (*Get)(const std::string&),
          bool (*Set)(const std::string&, std::span<const T>)>
StoredValueTarget SpanArrayTarget(const char* name, std::vector<std::vector<T>> samples) {
    return {name, [name](std::string_view text) { ReadArray<T>(text, name, Get, &SetSpan<T, Set>); },
            [samples] {
                std::vector<std::string> out;
                for (const auto& values : samples) {
                    Engine::Prefs::DeleteAll();
                    Set(kKey, std::span<const T>(values));
                    out.push_back(StoredText());
                }
                return out;
            }};
}

// A single vector, rotation or colour: a stored Float array of its components.
template <class T, T (*Get)(const std::string&), bool (*Set)(const std::string&, T)>
StoredValueTarget SingleTarget(const char* name, std::vector<T> samples) {
    return {name,
            [name](std::string_view text) {
                Engine::Prefs::DeleteAll();
                Engine::Prefs::SetString(kKey, std::string(text));
                const T read = Get(kKey);
                if (StoredText() != text) {
                    Fail(std::string(name) + ": a read changed the stored entry", text);
                }
                if (!Set(kKey, read)) {
                    Fail(std::string(name) + ": what was read cannot be stored again", text);
                }
                const T again = Get(kKey);
                if (std::memcmp(&read, &again, sizeof(T)) != 0) {
                    Fail(std::string(name) + ": what was read reads back differently after a store", text);
                }
            },
            [samples] {
                std::vector<std::string> out;
                for (const auto& value : samples) {
                    Engine::Prefs::DeleteAll();
                    Set(kKey, value);
                    out.push_back(StoredText());
                }
                return out;
            }};
}

// The album's stored sets of texts: adding and removing keep each text once and in order.
inline void ReadStringSet(std::string_view text) {
    using Core::Data::StringsPrefsArray;
    Engine::Prefs::DeleteAll();
    Engine::Prefs::SetString(kKey, std::string(text));
    const std::vector<std::string> stored = StringsPrefsArray::Get(kKey);
    // The texts added come from the game, not the device: valid UTF-8, as every text the game makes.
    const std::string item =
        text.empty() ? std::string("x")
                     : Engine::Utf16::ToUtf8(Engine::Utf16::FromUtf8(text.substr(0, text.size() % 7)));
    const bool had = StringsPrefsArray::Has(kKey, item);
    const bool added = StringsPrefsArray::Add(kKey, item);
    if (added == had || !StringsPrefsArray::Has(kKey, item)) {
        Fail("StringsPrefsArray: Add does not keep the text exactly once", text);
    }
    StringsPrefsArray::Remove(kKey, std::vector<std::string>{item});
    if (StringsPrefsArray::Has(kKey, item)) {
        Fail("StringsPrefsArray: Remove left the text stored", text);
    }
    (void)stored;
}

// Packed values held as int entries: a flag, the two halves of a 64-bit integer, and every array reader
// handed an entry of the wrong stored type.
inline void ReadIntEntries(std::string_view text) {
    using Core::Data::ArrayPrefs;
    std::uint8_t bytes[8] = {};
    std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), sizeof bytes));
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + 4, 4);
    Engine::Prefs::DeleteAll();
    Engine::Prefs::SetInt("long_lowBits", low);
    Engine::Prefs::SetInt("long_highBits", high);
    const std::int64_t value = ArrayPrefs::GetLong("long");
    ArrayPrefs::SetLong("long", value);
    if (Engine::Prefs::GetInt("long_lowBits") != low || Engine::Prefs::GetInt("long_highBits") != high ||
        ArrayPrefs::GetLong("long") != value) {
        Fail("ArrayPrefs: a 64-bit integer does not read back from its halves", text);
    }
    Engine::Prefs::SetInt("flag", low);
    if (ArrayPrefs::GetBool("flag") != (low == 1)) {
        Fail("ArrayPrefs: a flag reads true for a stored int other than 1", text);
    }
    // An int or a float where an array is expected: every reader gives its empty result.
    Engine::Prefs::SetInt(kKey, low);
    bool empty = ArrayPrefs::GetIntArray(kKey).empty() && ArrayPrefs::GetBoolArray(kKey).empty() &&
                 ArrayPrefs::GetStringArray(kKey).empty() && ArrayPrefs::GetColorArray(kKey).empty();
    Engine::Prefs::SetFloat(kKey, std::bit_cast<float>(high));
    empty = empty && ArrayPrefs::GetFloatArray(kKey).empty() && ArrayPrefs::GetVector3Array(kKey).empty();
    if (!empty) {
        Fail("ArrayPrefs: an entry of another stored type read as an array", text);
    }
}

// ---- The SQLite store: any key and value bytes survive a flush and a reopen with their types.

// A stored settings file in a folder of its own, removed when the fuzzer exits. The folder's name is never
// destroyed, so the exit handler can still read it after the static objects are gone.
inline std::string SqlitePath() {
    static const std::string* const folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovu-fuzz-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            Fail("cannot make a folder for the stored settings file");
        }
        return new std::string(pattern);
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ec;
                                          std::filesystem::remove_all(*folder, ec);
                                      }) == 0;
    (void)removedAtExit;
    return *folder + "/prefs.db";
}

inline void ReadThroughSqlite(std::string_view text) {
    const std::string key(text.substr(0, text.size() / 3));
    const std::string value(text);
    std::int32_t i = 0;
    std::memcpy(&i, text.data(), std::min<std::size_t>(text.size(), 4));
    const float f = std::bit_cast<float>(i ^ 0x5a5a5a5a);
    {
        Engine::SqlitePrefsStore store(SqlitePath());
        store.DeleteAll();
        store.SetString(key, value);
        store.SetInt(key + "#int", i);
        store.SetFloat(key + "#float", f);
    }
    Engine::SqlitePrefsStore store(SqlitePath());
    const Engine::PrefsValue* s = store.Find(key);
    const Engine::PrefsValue* n = store.Find(key + "#int");
    const Engine::PrefsValue* x = store.Find(key + "#float");
    if (s == nullptr || std::get_if<std::string>(s) == nullptr || std::get<std::string>(*s) != value) {
        Fail("SqlitePrefsStore: a stored text does not read back", text);
    }
    if (n == nullptr || std::get_if<int>(n) == nullptr || std::get<int>(*n) != i) {
        Fail("SqlitePrefsStore: a stored int does not read back", text);
    }
    const float* g = x != nullptr ? std::get_if<float>(x) : nullptr;
    if (g == nullptr || !(std::bit_cast<std::uint32_t>(*g) == std::bit_cast<std::uint32_t>(f) ||
                          (std::isnan(*g) && std::isnan(f)))) {
        Fail("SqlitePrefsStore: a stored float does not read back", text);
    }
}

inline const std::vector<StoredValueTarget>& StoredValueTargets() {
    using Core::Data::ArrayPrefs;
    using Core::Data::Quaternion;
    using Engine::Color;
    using Engine::Vec2;
    using Engine::Vec3;
    static const std::vector<StoredValueTarget> targets = {
        {"BoolVar", &ReadVar<Core::BoolVar>, [] { return VarSamples<Core::BoolVar>({true, false}); }},
        {"IntVar", &ReadVar<Core::IntVar>, [] { return VarSamples<Core::IntVar>({0, -7, 2147483647}); }},
        {"FloatVar", &ReadVar<Core::FloatVar>,
         [] { return VarSamples<Core::FloatVar>({0.5f, -1e-30f, 3.4e38f}); }},
        {"LongVar", &ReadVar<Core::LongVar>,
         [] { return VarSamples<Core::LongVar>({123456789012345LL, -1, INT64_MIN}); }},
        {"StringVar", &ReadVar<Core::StringVar>,
         [] { return VarSamples<Core::StringVar>({"Guest 12", "", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \"q\""}); }},
        {"DateTimeVar", &ReadVar<Core::DateTimeVar>,
         [] {
             return VarSamples<Core::DateTimeVar>(
                 {Engine::UtcTime{}, Engine::UtcTime{} + std::chrono::milliseconds(1767225600123)});
         }},
        {"Vector3Var", &ReadVar<Core::Vector3Var>,
         [] { return VarSamples<Core::Vector3Var>({Vec3{1, -2, 0.25f}}); }},
        {"CounterVar", &ReadVar<Core::CounterVar>, [] { return VarSamples<Core::CounterVar>({3}); }},
        {"IntRangeVar", &ReadVar<Core::IntRangeVar>, [] { return VarSamples<Core::IntRangeVar>({4}); }},
        SpanArrayTarget<std::int32_t, &ArrayPrefs::GetIntArray, &ArrayPrefs::SetIntArray>(
            "IntArray", {{1, -2}, {}, {2147483647, 0, 5}}),
        SpanArrayTarget<float, &ArrayPrefs::GetFloatArray, &ArrayPrefs::SetFloatArray>("FloatArray",
                                                                                         {{1.5f, -2.f}, {0.f}}),
        SpanArrayTarget<Vec2, &ArrayPrefs::GetVector2Array, &ArrayPrefs::SetVector2Array>(
            "Vector2Array", {{Vec2{1, 2}, Vec2{-3, 4}}}),
        SpanArrayTarget<Vec3, &ArrayPrefs::GetVector3Array, &ArrayPrefs::SetVector3Array>(
            "Vector3Array", {{Vec3{1, 2, 3}}}),
        SpanArrayTarget<Quaternion, &ArrayPrefs::GetQuaternionArray, &ArrayPrefs::SetQuaternionArray>(
            "QuaternionArray", {{Quaternion::Identity()}}),
        SpanArrayTarget<Color, &ArrayPrefs::GetColorArray, &ArrayPrefs::SetColorArray>(
            "ColorArray", {{Color{1, 0.5f, 0, 1}, Color{0, 0, 0, 0}}}),
        {"BoolArray",
         [](std::string_view text) {
             ReadArray<bool>(text, "BoolArray", &ArrayPrefs::GetBoolArray, &ArrayPrefs::SetBoolArray);
         },
         [] {
             std::vector<std::string> out;
             for (const std::vector<bool>& flags :
                  {std::vector<bool>{true, false, true}, std::vector<bool>(17, true), std::vector<bool>{}}) {
                 Engine::Prefs::DeleteAll();
                 ArrayPrefs::SetBoolArray(kKey, flags);
                 out.push_back(StoredText());
             }
             return out;
         }},
        {"StringArray",
         [](std::string_view text) {
             ReadArray<std::string>(text, "StringArray", &ArrayPrefs::GetStringArray, &ArrayPrefs::SetStringArray);
         },
         [] {
             std::vector<std::string> out;
             for (const std::vector<std::string>& texts :
                  {std::vector<std::string>{"card_1", "set|2", ""}, std::vector<std::string>{"\xf0\x9f\x98\x80x"},
                   std::vector<std::string>{}}) {
                 Engine::Prefs::DeleteAll();
                 ArrayPrefs::SetStringArray(kKey, texts);
                 out.push_back(StoredText());
             }
             return out;
         }},
        SingleTarget<Vec2, &ArrayPrefs::GetVector2, &ArrayPrefs::SetVector2>("Vector2", {Vec2{1, -1}}),
        SingleTarget<Vec3, &ArrayPrefs::GetVector3, &ArrayPrefs::SetVector3>("Vector3", {Vec3{1, 2, 3}}),
        SingleTarget<Quaternion, &ArrayPrefs::GetQuaternion, &ArrayPrefs::SetQuaternion>(
            "Quaternion", {Quaternion::Identity()}),
        SingleTarget<Color, &ArrayPrefs::GetColor, &ArrayPrefs::SetColor>("Color", {Color{1, 1, 1, 0.5f}}),
        {"StringsPrefsArray", &ReadStringSet,
         [] {
             Engine::Prefs::DeleteAll();
             Core::Data::StringsPrefsArray::Set(kKey, {"new_card_1", "new_set_2"});
             return std::vector<std::string>{StoredText()};
         }},
        {"IntEntries", &ReadIntEntries,
         [] { return std::vector<std::string>{std::string("\x01\0\0\0\xff\xff\xff\xff", 8)}; }},
        {"SqliteStore", &ReadThroughSqlite,
         [] { return std::vector<std::string>{"guest_token=abc", std::string("a\0b\xff", 4)}; }},
    };
    return targets;
}

}  // namespace Tovu::Fuzz
