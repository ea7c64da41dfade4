#pragma once

#include <array>
#include <string_view>

namespace Tovu::Dictionary {

// The keys of the rotating loading texts in the "Login" context of the text dictionary, in the order they
// are shown. Each key's value is its own name.
struct DictionaryLoginKeys {
    static constexpr std::string_view loading_text_one = "loading_text_one";
    static constexpr std::string_view loading_text_two = "loading_text_two";
    static constexpr std::string_view loading_text_three = "loading_text_three";
    static constexpr std::string_view loading_text_four = "loading_text_four";
    static constexpr std::string_view loading_text_five = "loading_text_five";

    // Every key above, in declaration order.
    static constexpr std::array<std::string_view, 5> All() {
        return {loading_text_one, loading_text_two, loading_text_three, loading_text_four, loading_text_five};
    }
};

}  // namespace Tovu::Dictionary
