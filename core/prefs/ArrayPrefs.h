#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/prefs/Quaternion.h"
#include "engine/base/Math.h"

namespace Tovu::Core::Data {

// Richer values packed into the stored settings, which hold only ints, floats and texts under text keys.
//
// Stored forms (every word 4 bytes little-endian; ints two's complement, floats IEEE 754 single precision;
// base64 standard with "=" padding):
//  - numeric arrays (Int32, Float, Vector2, Vector3, Quaternion, Color): one text entry, the base64 of the
//    type byte followed by each element's components as words (1 + 4*c*n bytes);
//  - flag arrays: one text entry, the base64 of the byte 2, the count n as a word, then the flags packed
//    eight to a byte, flag i at bit i%8 of byte 5 + i/8 (5 + ceil(n/8) bytes);
//  - text arrays: one text entry, the base64 of [3, length of each text in UTF-16 units (at most 255)], then
//    "|", then the texts joined;
//  - a flag: an int entry, 1 or 0;
//  - a 64-bit integer: the int entries key + "_lowBits" and key + "_highBits";
//  - a vector, rotation or colour: a Float array of its components.
//
// Entries come from the device and are not trusted: whatever is wrong with one (not base64, another array
// type, a length that does not fit, a count below zero or beyond the stored bytes) gives the empty result
// and an error line on the engine console; a read never changes what is stored. Setters return false when
// the stored settings refuse the write; none of them flushes. Main thread only.
class ArrayPrefs {
public:
    ArrayPrefs() = delete;

    // The first byte of every stored array.
    enum class ArrayType : std::uint8_t {
        Float = 0,
        Int32 = 1,
        Bool = 2,
        String = 3,
        Vector2 = 4,
        Vector3 = 5,
        Quaternion = 6,
        Color = 7,
    };
    // "Float", "Int32" ... ; the number for a byte that names no type.
    static std::string TypeName(std::uint8_t type);

    // One component of an element as its 32-bit pattern.
    using Word = std::uint32_t;

    static bool SetBool(const std::string& name, bool value);
    // True only when the stored int is exactly 1; a missing entry reads as `defaultValue`.
    static bool GetBool(const std::string& name, bool defaultValue = false);

    static void SetLong(const std::string& key, std::int64_t value);
    // A missing half reads from the same half of `defaultValue`.
    static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
    // lowBits = the low 32 bits, highBits = input >> 32 (arithmetic).
    static void SplitLong(std::int64_t input, std::int32_t& lowBits, std::int32_t& highBits);

    static bool SetVector2(const std::string& key, Engine::Vec2 value);
    static bool SetVector3(const std::string& key, Engine::Vec3 value);
    static bool SetQuaternion(const std::string& key, Quaternion value);
    static bool SetColor(const std::string& key, Engine::Color value);
    // Too few stored components give the zero vector, the identity rotation or (0, 0, 0, 0); the default is
    // only for a missing key.
    static Engine::Vec2 GetVector2(const std::string& key);
    static Engine::Vec2 GetVector2(const std::string& key, Engine::Vec2 defaultValue);
    static Engine::Vec3 GetVector3(const std::string& key);
    static Engine::Vec3 GetVector3(const std::string& key, Engine::Vec3 defaultValue);
    static Quaternion GetQuaternion(const std::string& key);
    static Quaternion GetQuaternion(const std::string& key, Quaternion defaultValue);
    static Engine::Color GetColor(const std::string& key);
    static Engine::Color GetColor(const std::string& key, Engine::Color defaultValue);

    static bool SetIntArray(const std::string& key, std::span<const std::int32_t> array);
    static bool SetFloatArray(const std::string& key, std::span<const float> array);
    static bool SetVector2Array(const std::string& key, std::span<const Engine::Vec2> array);
    static bool SetVector3Array(const std::string& key, std::span<const Engine::Vec3> array);
    static bool SetQuaternionArray(const std::string& key, std::span<const Quaternion> array);
    static bool SetColorArray(const std::string& key, std::span<const Engine::Color> array);

    // Empty when the key is missing or the entry is unusable. The three-argument forms give `defaultSize`
    // copies of `defaultValue` when the key is missing (ArgumentOutOfRangeException for a negative size).
    static std::vector<std::int32_t> GetIntArray(const std::string& key);
    static std::vector<std::int32_t> GetIntArray(const std::string& key, std::int32_t defaultValue,
                                                 int defaultSize);
    static std::vector<float> GetFloatArray(const std::string& key);
    static std::vector<float> GetFloatArray(const std::string& key, float defaultValue, int defaultSize);
    static std::vector<Engine::Vec2> GetVector2Array(const std::string& key);
    static std::vector<Engine::Vec2> GetVector2Array(const std::string& key, Engine::Vec2 defaultValue,
                                                     int defaultSize);
    static std::vector<Engine::Vec3> GetVector3Array(const std::string& key);
    static std::vector<Engine::Vec3> GetVector3Array(const std::string& key, Engine::Vec3 defaultValue,
                                                     int defaultSize);
    static std::vector<Quaternion> GetQuaternionArray(const std::string& key);
    static std::vector<Quaternion> GetQuaternionArray(const std::string& key, Quaternion defaultValue,
                                                      int defaultSize);
    static std::vector<Engine::Color> GetColorArray(const std::string& key);
    static std::vector<Engine::Color> GetColorArray(const std::string& key, Engine::Color defaultValue,
                                                    int defaultSize);

    static bool SetBoolArray(const std::string& key, const std::vector<bool>& array);
    static std::vector<bool> GetBoolArray(const std::string& key);
    static std::vector<bool> GetBoolArray(const std::string& key, bool defaultValue, int defaultSize);

    // Refuses the whole array (error line, false, nothing stored) when a text is longer than 255 UTF-16
    // units.
    static bool SetStringArray(const std::string& key, const std::vector<std::string>& array);
    static std::vector<std::string> GetStringArray(const std::string& key);
    static std::vector<std::string> GetStringArray(const std::string& key, const std::string& defaultValue,
                                                   int defaultSize);

    // The shared writer and reader of the numeric arrays: `vectorNumber` components per element, `convert`
    // writes an element's components to, or reads it from, `vectorNumber` words.
    template <class T>
    static bool SetValue(const std::string& key, std::span<const T> array, ArrayType arrayType,
                         int vectorNumber, void (*convert)(const T& element, Word* words)) {
        std::vector<Word> words(array.size() * static_cast<std::size_t>(vectorNumber));
        for (std::size_t i = 0; i < array.size(); ++i) {
            convert(array[i], words.data() + i * static_cast<std::size_t>(vectorNumber));
        }
        return StoreWords(key, arrayType, words);
    }
    template <class T>
    static void GetValue(const std::string& key, std::vector<T>& list, ArrayType arrayType, int vectorNumber,
                         T (*convert)(const Word* words)) {
        const std::vector<Word> words = LoadWords(key, arrayType, vectorNumber);
        for (std::size_t at = 0; at + static_cast<std::size_t>(vectorNumber) <= words.size();
             at += static_cast<std::size_t>(vectorNumber)) {
            list.push_back(convert(words.data() + at));
        }
    }

    // Console information line: key + " is a " + the stored type's name + " array"; nothing for an empty or
    // missing entry.
    static void ShowArrayType(const std::string& key);

private:
    static bool StoreWords(const std::string& key, ArrayType type, const std::vector<Word>& words);
    // The components of a numeric array entry; empty (with an error line) when it is unusable.
    static std::vector<Word> LoadWords(const std::string& key, ArrayType type, int vectorNumber);
    static bool StoreText(const std::string& key, std::string text);
};

}  // namespace Tovu::Core::Data
