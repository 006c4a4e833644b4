#include "dialogue/number_format.h"

#include <charconv>

namespace newton {

NumberText format_single(float value) {
    constexpr int SIGNIFICANT_DIGITS = 6;
    NumberText number;
    const auto result = std::to_chars(number.text, number.text + sizeof number.text, static_cast<double>(value),
                                      std::chars_format::general, SIGNIFICANT_DIGITS);
    number.length = static_cast<std::size_t>(result.ptr - number.text);
    return number;
}

NumberText format_integer(std::int64_t value) {
    NumberText number;
    const auto result = std::to_chars(number.text, number.text + sizeof number.text, value);
    number.length = static_cast<std::size_t>(result.ptr - number.text);
    return number;
}

}  // namespace newton
