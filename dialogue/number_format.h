#pragma once

#include <cstdint>
#include <string_view>

namespace newton {

// Room for the longest number written: "-1.17549e-38" and a 32-bit integer both fit.
struct NumberText {
    char text[32] = {};
    std::size_t length = 0;

    [[nodiscard]] std::string_view view() const { return {text, length}; }
};

// A single widened to double, in the general notation of a standard stream: six significant
// digits, trailing zeros dropped, the exponent form (4.76837e-07) below 1e-4 and from 1e6 on.
// The same on every platform, whatever the locale says of decimal points. Nine digits tell every
// single apart.
inline constexpr int REPORT_DIGITS = 6;
inline constexpr int EVERY_DIGIT_OF_A_SINGLE = 9;
NumberText format_single(float value, int significant_digits = REPORT_DIGITS);

NumberText format_integer(std::int64_t value);

}  // namespace newton
