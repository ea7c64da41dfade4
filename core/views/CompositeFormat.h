#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/variables/VarType.h"

namespace Tovu::Core {

// One argument of a composite format: the value's own text and, for a number, the number.
struct FormatArgument {
    std::string text;
    std::optional<double> number;
    std::optional<std::int64_t> integer;

    template <class T>
    static FormatArgument Of(const T& value) {
        FormatArgument arg;
        arg.text = Detail::ValueText(value);
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            arg.integer = static_cast<std::int64_t>(value);
            arg.number = static_cast<double>(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            arg.number = static_cast<double>(value);
        }
        return arg;
    }
};

// Composite formatting: "{0}" stands for the first argument's text, "{{" and "}}" for single braces, and an
// item may carry an alignment ("{0,6}" pads on the left, "{0,-6}" on the right) and, for numbers, a format
// after a colon: "N" or "N<d>" (digit groups, d decimals, 2 by default), "F<d>" (fixed, 2 by default), "D<d>"
// (whole numbers, at least d digits), "X<d>" (whole numbers in hexadecimal), "G" (the number's own text).
// Numbers use Engine::Culture::Current(). A text argument ignores its format. Text without items comes out as
// it is, whatever the arguments.
//
// A malformed format (a lone brace, an index without an argument, an unknown number format) throws
// Engine::FormatException; TryFormatComposite gives the format text itself instead.
std::string FormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments);
std::string TryFormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments);

template <class T>
std::string FormatValue(std::string_view format, const T& value) {
    return TryFormatComposite(format, {FormatArgument::Of(value)});
}

}  // namespace Tovu::Core
