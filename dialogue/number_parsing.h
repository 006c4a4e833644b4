#pragma once

#include <cstdint>
#include <string_view>

namespace newton {

enum class DegreeParse { ok, not_integer, too_small, too_large };

// A whole number with an optional sign; anything outside the signed 32-bit range is refused,
// and so is anything above max_degree.
DegreeParse parse_degree(std::string_view text, std::int32_t max_degree, std::int32_t& degree);

enum class CoefficientParse { ok, not_number, out_of_range };

// A real in decimal or exponent notation ("+2", "-.5", "3.", "1E3"), rounded to the nearest
// single. One beyond the single range is refused; one too small for it becomes a subnormal or a
// zero of its sign. Hexadecimal, "nan", "inf" and decimal commas are not numbers here.
CoefficientParse parse_coefficient(std::string_view text, float& value);

}  // namespace newton
