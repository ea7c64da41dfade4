#pragma once

#include <cstdint>
#include <string>

namespace Tovu::Engine {

// Number formatting conventions. The game formats numbers in en-US whatever the device says (group separator
// ",", decimal point "."); tests may install another culture to prove that code goes through this class.
class Culture {
public:
    std::string name = "en-US";
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    std::string negativeSign = "-";

    static const Culture& EnUs();
    // The culture formatting uses now; en-US unless a test installed another.
    static const Culture& Current();
    static void Use(const Culture& culture);
    static void Reset();

    // "N0": digit groups, no decimals. 1234567 gives "1,234,567", -1234 gives "-1,234".
    std::string FormatN0(std::int64_t value) const;
    // "N<decimals>": digit groups and exactly `decimals` decimals (0 to 15), rounded half away from zero
    // (2.5 gives "3" with no decimals; 1234.5678 with 2 gives "1,234.57"). A value that rounds to zero shows
    // no sign. NaN and infinities give "NaN", "Infinity" and "-Infinity".
    std::string FormatNumber(double value, int decimals) const;
    std::string FormatNumber(std::int64_t value, int decimals) const;

private:
    std::string Group(const std::string& digits) const;
};

}  // namespace Tovu::Engine
