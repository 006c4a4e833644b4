#include "dialogue/number_parsing.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <version>
#if !defined(__cpp_lib_to_chars)
#include <cmath>
#include <cstdlib>
#include <string>
#endif

namespace newton {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t at) {
    while (at < text.size() && is_digit(text[at])) {
        ++at;
    }
    return at;
}

// Whether text is [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits], and so where its
// first significant digit stands relative to the decimal point (its decimal order of magnitude):
// the order decides, for a value beyond the single range, whether it overflows or underflows.
bool scan_real(std::string_view text, long long& order) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t integer_begin = at;
    at = skip_digits(text, at);
    const std::size_t integer_end = at;
    std::size_t fraction_begin = at;
    std::size_t fraction_end = at;
    if (at < text.size() && text[at] == '.') {
        fraction_begin = at + 1;
        at = fraction_end = skip_digits(text, fraction_begin);
    }
    if (integer_end == integer_begin && fraction_end == fraction_begin) {
        return false;
    }
    long long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negative = text[at] == '-';
            ++at;
        }
        const std::size_t exponent_begin = at;
        constexpr long long SATURATED = 1'000'000'000;
        for (; at < text.size() && is_digit(text[at]); ++at) {
            exponent = exponent < SATURATED ? exponent * 10 + (text[at] - '0') : SATURATED;
        }
        if (at == exponent_begin) {
            return false;
        }
        exponent = negative ? -exponent : exponent;
    }
    if (at != text.size()) {
        return false;
    }
    order = exponent;
    std::size_t first = integer_begin;
    while (first < integer_end && text[first] == '0') {
        ++first;
    }
    if (first < integer_end) {
        order += static_cast<long long>(integer_end - first);
        return true;
    }
    first = fraction_begin;
    while (first < fraction_end && text[first] == '0') {
        ++first;
    }
    order -= static_cast<long long>(first - fraction_begin);
    return true;
}

}  // namespace

DegreeParse parse_degree(std::string_view text, std::int32_t max_degree, std::int32_t& degree) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || skip_digits(digits, 0) != digits.size()) {
        return DegreeParse::not_integer;
    }
    std::int32_t value = 0;
    const char* begin = negative ? text.data() : digits.data();
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        return negative ? DegreeParse::too_small : DegreeParse::too_large;
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return DegreeParse::not_integer;
    }
    if (value > max_degree) {
        return DegreeParse::too_large;
    }
    degree = value;
    return DegreeParse::ok;
}

CoefficientParse parse_coefficient(std::string_view text, float& value) {
    long long order = 0;
    if (!scan_real(text, order)) {
        return CoefficientParse::not_number;
    }
    const bool negative = text[0] == '-';
    std::string_view unsigned_text = text;
    if (text[0] == '+' || text[0] == '-') {
        unsigned_text.remove_prefix(1);
    }
    float magnitude = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(),
                                              magnitude, std::chars_format::general);
#else
    // A C++ library without the floating-point std::from_chars (emscripten's): strtof rounds as
    // correctly in the C locale, the only one there, and the text is a plain decimal by now.
    // Like from_chars, a value that rounds to infinity or to zero is out of range.
    const std::string terminated(unsigned_text);
    char* parsed_end = nullptr;
    magnitude = std::strtof(terminated.c_str(), &parsed_end);
    const char* end = unsigned_text.data() + (parsed_end - terminated.c_str());
    const bool nonzero_digits = terminated.find_first_of("123456789") < terminated.find_first_of("eE");
    const bool rounds_away = std::isinf(magnitude) || (magnitude == 0 && nonzero_digits);
    const std::errc error = rounds_away ? std::errc::result_out_of_range : std::errc();
#endif
    if (error == std::errc::result_out_of_range) {
        // Too small for even the least subnormal: it rounds to zero. Otherwise it is too large.
        if (order > 0) {
            return CoefficientParse::out_of_range;
        }
        magnitude = 0;
    } else if (error != std::errc() || end != unsigned_text.data() + unsigned_text.size()) {
        return CoefficientParse::not_number;
    }
    value = negative ? -magnitude : magnitude;
    return CoefficientParse::ok;
}

}  // namespace newton
