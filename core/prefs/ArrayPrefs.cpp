/*
 * Keeps arrays and small value types as text entries in the preferences. A numeric array becomes
 * one type byte followed by 4-byte words, all in base64; flags are packed into bits behind a
 * count, and texts follow a base64 header of their lengths. Single vectors, quaternions and
 * colours travel through the float array methods, while a bool is one integer and a long is two.
 * Array readers give an empty result for a missing key, and also log an error when the entry is
 * damaged or has another type. Defaults passed by the caller replace a missing key only, not a
 * damaged entry.
 */
#include "core/prefs/ArrayPrefs.h"

#include <bit>
#include <optional>

#include "core/prefs/Base64.h"
#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/device/Prefs.h"
#include "engine/device/Utf16.h"

namespace Tovu::Core::Data {

using Engine::Color;
using Engine::Console;
using Engine::Prefs;
using Engine::Vec2;
using Engine::Vec3;
using Word = ArrayPrefs::Word;

namespace {

// Each text's length is stored in a single header byte, which holds at most 255.
constexpr std::size_t kMaxTextUnits = 255;

void Corrupt(const std::string& key) {
    Console::Error("Corrupt preference file for " + key);
}

// Writes the lowest byte first whatever the machine's own byte order, so 0x01020304 is stored as
// 04 03 02 01. The caller must have sized the buffer to at least at + 4 bytes.
void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, Word w) {
    bytes[at] = static_cast<std::uint8_t>(w);
    bytes[at + 1] = static_cast<std::uint8_t>(w >> 8);
    bytes[at + 2] = static_cast<std::uint8_t>(w >> 16);
    bytes[at + 3] = static_cast<std::uint8_t>(w >> 24);
}

// Reverses PutWord. Each byte is widened to Word before it is shifted, so that the top byte is not
// shifted inside a plain int. Callers check the size first, as nothing is checked here.
Word GetWord(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return Word{bytes[at]} | (Word{bytes[at + 1]} << 8) | (Word{bytes[at + 2]} << 16) |
           (Word{bytes[at + 3]} << 24);
}

// Copies the bit pattern instead of converting the number, so a float comes back exactly as it was
// stored. For 1.5f a numeric conversion would keep only 1.
Word Bits(float f) {
    return std::bit_cast<Word>(f);
}
float Float(Word w) {
    return std::bit_cast<float>(w);
}

// The decoded bytes of a stored entry: nothing when the key is missing; an error line and nothing when the
// text is not base64.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& key, std::string_view text) {
    // The text is handed in, so the callers test for the key themselves; here the key serves only
    // to name the entry in the error line.
    auto bytes = Base64::Decode(text);
    if (!bytes) {
        Corrupt(key);
    }
    return bytes;
}

// Builds the default array for a missing key. The sign is checked before the cast, because -1 as a
// std::size_t would ask for an enormous vector. A size of 0 gives an empty vector.
template <class T>
std::vector<T> Repeat(const T& value, int size) {
    if (size < 0) {
        throw Engine::ArgumentOutOfRangeException(
            "An array size cannot be negative. (Parameter 'defaultSize')");
    }
    return std::vector<T>(static_cast<std::size_t>(size), value);
}

// Each pair of converters below must use the same words in the same order, since that order is the
// stored layout. Changing it would make existing entries read back with their components swapped.
void IntToWords(const std::int32_t& v, Word* w) {
    w[0] = static_cast<Word>(v);
}
std::int32_t IntFromWords(const Word* w) {
    return static_cast<std::int32_t>(w[0]);
}
void FloatToWords(const float& v, Word* w) {
    w[0] = Bits(v);
}
float FloatFromWords(const Word* w) {
    return Float(w[0]);
}
void Vec2ToWords(const Vec2& v, Word* w) {
    w[0] = Bits(v.x);
    w[1] = Bits(v.y);
}
Vec2 Vec2FromWords(const Word* w) {
    return {Float(w[0]), Float(w[1])};
}
void Vec3ToWords(const Vec3& v, Word* w) {
    w[0] = Bits(v.x);
    w[1] = Bits(v.y);
    w[2] = Bits(v.z);
}
Vec3 Vec3FromWords(const Word* w) {
    return {Float(w[0]), Float(w[1]), Float(w[2])};
}
// The order x, y, z, w is also the one SetQuaternion uses for its float array.
void QuaternionToWords(const Quaternion& q, Word* w) {
    w[0] = Bits(q.x);
    w[1] = Bits(q.y);
    w[2] = Bits(q.z);
    w[3] = Bits(q.w);
}
Quaternion QuaternionFromWords(const Word* w) {
    return {Float(w[0]), Float(w[1]), Float(w[2]), Float(w[3])};
}
void ColorToWords(const Color& c, Word* w) {
    w[0] = Bits(c.r);
    w[1] = Bits(c.g);
    w[2] = Bits(c.b);
    w[3] = Bits(c.a);
}
Color ColorFromWords(const Word* w) {
    return {Float(w[0]), Float(w[1]), Float(w[2]), Float(w[3])};
}

}  // namespace

// The stored type byte is the index into the table, so the names must stay in the order of the
// ArrayType values. A byte beyond the table is shown as its number: 8 gives "8".
std::string ArrayPrefs::TypeName(std::uint8_t type) {
    static constexpr const char* kNames[] = {"Float",   "Int32",   "Bool",       "String",
                                             "Vector2", "Vector3", "Quaternion", "Color"};
    return type < std::size(kNames) ? kNames[type] : std::to_string(type);
}

// Turns a failed write into a logged exception and false, which is how the array setters report it
// to their callers.
bool ArrayPrefs::StoreText(const std::string& key, std::string text) {
    try {
        Prefs::SetString(key, std::move(text));
        return true;
    } catch (...) {
        Console::LogException(std::current_exception());
        return false;
    }
}

// Three words take 13 bytes: the type at 0 and the words at 1, 5 and 9. An empty array still
// stores its type byte, so it reads back as empty without an error.
bool ArrayPrefs::StoreWords(const std::string& key, ArrayType type, const std::vector<Word>& words) {
    std::vector<std::uint8_t> bytes(1 + 4 * words.size());
    bytes[0] = static_cast<std::uint8_t>(type);
    std::size_t cursor = 1;
    for (Word w : words) {
        PutWord(bytes, cursor, w);
        cursor += 4;
    }
    return StoreText(key, Base64::Encode(bytes));
}

// Returns the raw words of an entry once its size and type have been accepted, otherwise none.
// vectorNumber is the number of words per element and must be above zero, since the size check
// divides by it. A missing key is not an error and logs nothing.
std::vector<Word> ArrayPrefs::LoadWords(const std::string& key, ArrayType type, int vectorNumber) {
    if (!Prefs::HasKey(key)) {
        return {};
    }
    const auto bytes = ReadBytes(key, Prefs::GetString(key));
    if (!bytes) {
        return {};
    }
    // With 3 words an element takes 12 bytes. An entry of 25 bytes leaves 24 after the type byte,
    // two whole elements; one of 21 leaves 20, which does not divide and counts as corrupt.
    const std::size_t elementSize = 4 * static_cast<std::size_t>(vectorNumber);
    // An empty entry has no type byte and is as unusable as a cut one.
    if (bytes->empty() || (bytes->size() - 1) % elementSize != 0) {
        Corrupt(key);
        return {};
    }
    // Int32 and Float entries have the same size, so only this byte tells them apart. The size
    // check comes first, so a one-flag bool entry of 6 bytes read as Float is reported as corrupt,
    // not as the wrong type.
    if ((*bytes)[0] != static_cast<std::uint8_t>(type)) {
        Console::Error(key + " is not a " + TypeName(static_cast<std::uint8_t>(type)) + " array");
        return {};
    }
    std::vector<Word> words((bytes->size() - 1) / 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The words begin at offset 1, behind the type byte, so word 2 is read from offset 9.
        words[i] = GetWord(*bytes, 1 + 4 * i);
    }
    return words;
}

// ---- Single values ----

bool ArrayPrefs::SetBool(const std::string& name, bool value) {
    try {
        Prefs::SetInt(name, value ? 1 : 0);
        return true;
    } catch (...) {
        Console::LogException(std::current_exception());
        return false;
    }
}

// Only a stored 1 reads as true; any other integer under the name reads as false. The default
// takes the same route as 1 or 0.
bool ArrayPrefs::GetBool(const std::string& name, bool defaultValue) {
    return Prefs::GetInt(name, defaultValue ? 1 : 0) == 1;
}

// Cuts the value into its two 32-bit halves without losing a bit. 5000000000 gives high 1 and low
// 705032704; -2 gives high -1 and low -2.
void ArrayPrefs::SplitLong(std::int64_t input, std::int32_t& lowBits, std::int32_t& highBits) {
    lowBits = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(input)));
    highBits = static_cast<std::int32_t>(input >> 32);
}

void ArrayPrefs::SetLong(const std::string& key, std::int64_t value) {
    std::int32_t low = 0;
    std::int32_t high = 0;
    SplitLong(value, low, high);
    try {
        // The halves live under two derived keys and nothing is stored under the key itself, so
        // asking Prefs::HasKey for the plain key does not find a long.
        Prefs::SetInt(key + "_lowBits", low);
        Prefs::SetInt(key + "_highBits", high);
    } catch (...) {
        Console::LogException(std::current_exception());
    }
}

std::int64_t ArrayPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
    std::int32_t defaultLow = 0;
    std::int32_t defaultHigh = 0;
    SplitLong(defaultValue, defaultLow, defaultHigh);
    // Each half falls back to the matching half of the default, so with both entries missing the
    // result is exactly defaultValue.
    const std::int32_t high = Prefs::GetInt(key + "_highBits", defaultHigh);
    const std::int32_t low = Prefs::GetInt(key + "_lowBits", defaultLow);
    // The low half passes through an unsigned type so that its sign does not spread into the high
    // half. High 0 and low -1 give 4294967295; with sign extension the result would be -1.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                     static_cast<std::uint32_t>(low));
}

// The entry is tagged as a Float array of two, not as Vector2, so GetVector2Array refuses it. The
// other single-value setters below work the same way with three or four floats.
bool ArrayPrefs::SetVector2(const std::string& key, Vec2 value) {
    const float f[] = {value.x, value.y};
    return SetFloatArray(key, f);
}
bool ArrayPrefs::SetVector3(const std::string& key, Vec3 value) {
    const float f[] = {value.x, value.y, value.z};
    return SetFloatArray(key, f);
}
bool ArrayPrefs::SetQuaternion(const std::string& key, Quaternion value) {
    const float f[] = {value.x, value.y, value.z, value.w};
    return SetFloatArray(key, f);
}
bool ArrayPrefs::SetColor(const std::string& key, Color value) {
    const float f[] = {value.r, value.g, value.b, value.a};
    return SetFloatArray(key, f);
}

Vec2 ArrayPrefs::GetVector2(const std::string& key) {
    const auto f = GetFloatArray(key);
    // Too few floats, including the empty result of a missing or damaged entry, give the
    // default-constructed vector. Surplus floats are ignored.
    return f.size() < 2 ? Vec2{} : Vec2{f[0], f[1]};
}
Vec2 ArrayPrefs::GetVector2(const std::string& key, Vec2 defaultValue) {
    // The key decides alone: an entry that exists but cannot be read gives the result of the
    // overload without a default, not defaultValue.
    return Prefs::HasKey(key) ? GetVector2(key) : defaultValue;
}
Vec3 ArrayPrefs::GetVector3(const std::string& key) {
    const auto f = GetFloatArray(key);
    return f.size() < 3 ? Vec3{} : Vec3{f[0], f[1], f[2]};
}
Vec3 ArrayPrefs::GetVector3(const std::string& key, Vec3 defaultValue) {
    return Prefs::HasKey(key) ? GetVector3(key) : defaultValue;
}
Quaternion ArrayPrefs::GetQuaternion(const std::string& key) {
    const auto f = GetFloatArray(key);
    // The fallback is the identity rotation rather than four zeros, which would not be a rotation.
    return f.size() < 4 ? Quaternion::Identity() : Quaternion{f[0], f[1], f[2], f[3]};
}
Quaternion ArrayPrefs::GetQuaternion(const std::string& key, Quaternion defaultValue) {
    return Prefs::HasKey(key) ? GetQuaternion(key) : defaultValue;
}
Color ArrayPrefs::GetColor(const std::string& key) {
    const auto f = GetFloatArray(key);
    // The fallback has zero alpha as well, so an unreadable colour is fully transparent.
    return f.size() < 4 ? Color{0, 0, 0, 0} : Color{f[0], f[1], f[2], f[3]};
}
Color ArrayPrefs::GetColor(const std::string& key, Color defaultValue) {
    return Prefs::HasKey(key) ? GetColor(key) : defaultValue;
}

// ---- Numeric arrays ----

bool ArrayPrefs::SetIntArray(const std::string& key, std::span<const std::int32_t> array) {
    // The 1 is the number of words per element. Here and in the setters below it must match what
    // the converter writes and what the matching getter passes.
    return SetValue<std::int32_t>(key, array, ArrayType::Int32, 1, IntToWords);
}
bool ArrayPrefs::SetFloatArray(const std::string& key, std::span<const float> array) {
    return SetValue<float>(key, array, ArrayType::Float, 1, FloatToWords);
}
bool ArrayPrefs::SetVector2Array(const std::string& key, std::span<const Vec2> array) {
    return SetValue<Vec2>(key, array, ArrayType::Vector2, 2, Vec2ToWords);
}
bool ArrayPrefs::SetVector3Array(const std::string& key, std::span<const Vec3> array) {
    return SetValue<Vec3>(key, array, ArrayType::Vector3, 3, Vec3ToWords);
}
// Quaternions and colours both take four words, so only the type byte keeps one from being read as
// the other.
bool ArrayPrefs::SetQuaternionArray(const std::string& key, std::span<const Quaternion> array) {
    return SetValue<Quaternion>(key, array, ArrayType::Quaternion, 4, QuaternionToWords);
}
bool ArrayPrefs::SetColorArray(const std::string& key, std::span<const Color> array) {
    return SetValue<Color>(key, array, ArrayType::Color, 4, ColorToWords);
}

std::vector<std::int32_t> ArrayPrefs::GetIntArray(const std::string& key) {
    std::vector<std::int32_t> out;
    // The type, word count and converter mirror those of SetIntArray; a new element type needs
    // both sides changed together.
    GetValue<std::int32_t>(key, out, ArrayType::Int32, 1, IntFromWords);
    return out;
}
std::vector<std::int32_t> ArrayPrefs::GetIntArray(const std::string& key, std::int32_t defaultValue,
                                                  int defaultSize) {
    // Repeat runs only for a missing key, so a negative defaultSize throws in that case and goes
    // unnoticed when the key exists. The other numeric getters with defaults behave alike.
    return Prefs::HasKey(key) ? GetIntArray(key) : Repeat(defaultValue, defaultSize);
}
std::vector<float> ArrayPrefs::GetFloatArray(const std::string& key) {
    std::vector<float> out;
    GetValue<float>(key, out, ArrayType::Float, 1, FloatFromWords);
    return out;
}
std::vector<float> ArrayPrefs::GetFloatArray(const std::string& key, float defaultValue, int defaultSize) {
    return Prefs::HasKey(key) ? GetFloatArray(key) : Repeat(defaultValue, defaultSize);
}
std::vector<Vec2> ArrayPrefs::GetVector2Array(const std::string& key) {
    std::vector<Vec2> out;
    GetValue<Vec2>(key, out, ArrayType::Vector2, 2, Vec2FromWords);
    return out;
}
std::vector<Vec2> ArrayPrefs::GetVector2Array(const std::string& key, Vec2 defaultValue, int defaultSize) {
    return Prefs::HasKey(key) ? GetVector2Array(key) : Repeat(defaultValue, defaultSize);
}
std::vector<Vec3> ArrayPrefs::GetVector3Array(const std::string& key) {
    std::vector<Vec3> out;
    GetValue<Vec3>(key, out, ArrayType::Vector3, 3, Vec3FromWords);
    return out;
}
std::vector<Vec3> ArrayPrefs::GetVector3Array(const std::string& key, Vec3 defaultValue, int defaultSize) {
    return Prefs::HasKey(key) ? GetVector3Array(key) : Repeat(defaultValue, defaultSize);
}
std::vector<Quaternion> ArrayPrefs::GetQuaternionArray(const std::string& key) {
    std::vector<Quaternion> out;
    GetValue<Quaternion>(key, out, ArrayType::Quaternion, 4, QuaternionFromWords);
    return out;
}
std::vector<Quaternion> ArrayPrefs::GetQuaternionArray(const std::string& key, Quaternion defaultValue,
                                                       int defaultSize) {
    return Prefs::HasKey(key) ? GetQuaternionArray(key) : Repeat(defaultValue, defaultSize);
}
std::vector<Color> ArrayPrefs::GetColorArray(const std::string& key) {
    std::vector<Color> out;
    GetValue<Color>(key, out, ArrayType::Color, 4, ColorFromWords);
    return out;
}
std::vector<Color> ArrayPrefs::GetColorArray(const std::string& key, Color defaultValue, int defaultSize) {
    return Prefs::HasKey(key) ? GetColorArray(key) : Repeat(defaultValue, defaultSize);
}

// ---- Flag arrays ----

bool ArrayPrefs::SetBoolArray(const std::string& key, const std::vector<bool>& array) {
    // Five bytes hold the type and the count, then come eight flags to a byte, rounded up. Ten
    // flags need 2 more bytes, 7 in all.
    std::vector<std::uint8_t> bytes(5 + (array.size() + 7) / 8, 0);
    bytes[0] = static_cast<std::uint8_t>(ArrayType::Bool);
    // The count has to be stored because the last byte may be padded: two flag bytes alone could
    // mean any number from 9 to 16.
    PutWord(bytes, 1, static_cast<Word>(array.size()));
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (array[i]) {
            // Flags fill each byte from its lowest bit. Flag 9 goes to byte 5 + 1 = 6, bit 1.
            bytes[5 + i / 8] = static_cast<std::uint8_t>(bytes[5 + i / 8] | (1u << (i % 8)));
        }
    }
    return StoreText(key, Base64::Encode(bytes));
}

std::vector<bool> ArrayPrefs::GetBoolArray(const std::string& key) {
    if (!Prefs::HasKey(key)) {
        return {};
    }
    const auto bytes = ReadBytes(key, Prefs::GetString(key));
    if (!bytes) {
        return {};
    }
    // Fewer than five bytes cannot hold the type and the count, and both are read below without
    // further checks.
    if (bytes->size() < 5) {
        Corrupt(key);
        return {};
    }
    if ((*bytes)[0] != static_cast<std::uint8_t>(ArrayType::Bool)) {
        Console::Error(key + " is not a boolean array");
        return {};
    }
    // Read as signed so that a count with its top bit set shows up as negative and is refused
    // before it is used as a size. An entry of 7 bytes may claim at most 16 flags.
    const auto count = static_cast<std::int32_t>(GetWord(*bytes, 1));
    // The count comes from the device: it must be one the stored bits can hold.
    if (count < 0 || static_cast<std::size_t>(count) > 8 * (bytes->size() - 5)) {
        Corrupt(key);
        return {};
    }
    std::vector<bool> out(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Uses the same byte and bit positions as SetBoolArray; the padding bits after the last
        // flag are not looked at.
        out[i] = ((*bytes)[5 + i / 8] >> (i % 8)) & 1u;
    }
    return out;
}

std::vector<bool> ArrayPrefs::GetBoolArray(const std::string& key, bool defaultValue, int defaultSize) {
    if (Prefs::HasKey(key)) {
        return GetBoolArray(key);
    }
    // Reached only when the key is missing, with the same rule as Repeat: a negative size throws.
    if (defaultSize < 0) {
        throw Engine::ArgumentOutOfRangeException(
            "An array size cannot be negative. (Parameter 'defaultSize')");
    }
    return std::vector<bool>(static_cast<std::size_t>(defaultSize), defaultValue);
}

// ---- Text arrays ----

bool ArrayPrefs::SetStringArray(const std::string& key, const std::vector<std::string>& array) {
    // One type byte and then one length per text; the number of texts is not stored, as the
    // header's size gives it.
    std::vector<std::uint8_t> header(1 + array.size());
    header[0] = static_cast<std::uint8_t>(ArrayType::String);
    std::string joined;
    for (std::size_t i = 0; i < array.size(); ++i) {
        // Lengths count UTF-16 units, not UTF-8 bytes. A character outside the basic plane counts
        // as 2 although it takes 4 bytes in the joined text.
        const std::size_t units = Engine::Utf16::Length(array[i]);
        if (units > kMaxTextUnits) {
            Console::Error("Strings cannot be longer than 255 characters when setting " + key);
            // One text that is too long refuses the whole array before anything is written, so an
            // earlier entry under the key stays as it was.
            return false;
        }
        header[1 + i] = static_cast<std::uint8_t>(units);
        joined += array[i];
    }
    // Base64 never contains "|", so the first one ends the header even when the texts contain bars
    // themselves. For "ab" and "c" the header is three bytes, four base64 characters, followed by
    // "|abc".
    return StoreText(key, Base64::Encode(header) + "|" + joined);
}

std::vector<std::string> ArrayPrefs::GetStringArray(const std::string& key) {
    if (!Prefs::HasKey(key)) {
        return {};
    }
    const std::string stored = Prefs::GetString(key);
    const std::size_t bar = stored.find('|');
    // A header shorter than one base64 block cannot hold the type byte.
    if (bar == std::string::npos || bar < 4) {
        Corrupt(key);
        return {};
    }
    // Only the part before the bar is decoded; the texts behind it are stored as plain text.
    const auto header = ReadBytes(key, std::string_view(stored).substr(0, bar));
    if (!header) {
        return {};
    }
    if (header->empty() || (*header)[0] != static_cast<std::uint8_t>(ArrayType::String)) {
        Console::Error(key + " is not a string array");
        return {};
    }
    // The whole text is converted first because the header's lengths are UTF-16 units and cannot
    // be used as offsets into UTF-8.
    const std::u16string texts = Engine::Utf16::FromUtf8(std::string_view(stored).substr(bar + 1));
    std::vector<std::string> out;
    out.reserve(header->size() - 1);
    std::size_t cursor = 0;
    for (std::size_t i = 1; i < header->size(); ++i) {
        const std::size_t length = (*header)[i];
        // Lengths that run past the end discard the texts already read as well, so the caller gets
        // all of them or none. Text left over after the last length is ignored.
        if (cursor + length > texts.size()) {
            Corrupt(key);
            return {};
        }
        // A length that cuts a character in two leaves half a surrogate pair, which becomes U+FFFD.
        out.push_back(Engine::Utf16::ToUtf8(std::u16string_view(texts).substr(cursor, length)));
        // With lengths 2 and 1 over "abc" the cursor moves from 0 to 2 to 3, giving "ab" and "c".
        cursor += length;
    }
    return out;
}

std::vector<std::string> ArrayPrefs::GetStringArray(const std::string& key, const std::string& defaultValue,
                                                    int defaultSize) {
    return Prefs::HasKey(key) ? GetStringArray(key) : Repeat(defaultValue, defaultSize);
}

void ArrayPrefs::ShowArrayType(const std::string& key) {
    if (!Prefs::HasKey(key)) {
        return;
    }
    std::string stored = Prefs::GetString(key);
    // A text array keeps its texts after the first "|"; only the part before it is base64.
    if (const std::size_t bar = stored.find('|'); bar != std::string::npos) {
        stored.resize(bar);
    }
    // Bad base64 has already been logged by ReadBytes when the method returns below; an entry that
    // decodes to nothing ends without a line.
    const auto bytes = ReadBytes(key, stored);
    if (!bytes || bytes->empty()) {
        return;
    }
    // Goes by the first byte alone. The rest of the entry is not checked, so a cut array is still
    // named by its type.
    Console::Info(key + " is a " + TypeName((*bytes)[0]) + " array");
}

}  // namespace Tovu::Core::Data
