#include "explain/typed_digits.h"

#include <cstdio>
#include <string>

namespace newton::explain {
namespace {

// A decimal as its significant digits (no leading or trailing zeros) and the power of ten of the
// first of them; no digits for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    long long order = 0;
    std::size_t typed_digits = 0;  // significant digits as written, trailing zeros included
};

Decimal decimal_of(std::string_view text) {
    Decimal decimal;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        decimal.negative = text[at] == '-';
        ++at;
    }
    std::string all;       // every mantissa digit
    long long point = -1;  // digits before the decimal point
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        if (text[at] == '.') {
            point = static_cast<long long>(all.size());
        } else {
            all += text[at];
        }
    }
    if (point < 0) {
        point = static_cast<long long>(all.size());
    }
    long long exponent = 0;
    if (at < text.size()) {
        // Read as the dialogue reads it; an exponent beyond any single's range is saturated.
        ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negative = text[at] == '-';
            ++at;
        }
        constexpr long long SATURATED = 1'000'000'000;
        for (; at < text.size(); ++at) {
            exponent = exponent < SATURATED ? exponent * 10 + (text[at] - '0') : SATURATED;
        }
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        return decimal;
    }
    decimal.typed_digits = all.size() - first;
    decimal.order = point - static_cast<long long>(first) - 1 + exponent;
    decimal.digits = all.substr(first, all.find_last_not_of('0') + 1 - first);
    return decimal;
}

}  // namespace

bool differs_from_typed(std::string_view typed, single stored) {
    const Decimal written = decimal_of(typed);
    if (written.digits.empty() || stored == 0) {
        return written.digits.empty() != (stored == 0);
    }
    // printf gives the stored single's exact decimal, rounded to the digits typed.
    constexpr int MOST_DIGITS = 120;
    const int precision = static_cast<int>(written.typed_digits < MOST_DIGITS ? written.typed_digits : MOST_DIGITS) - 1;
    char text[MOST_DIGITS + 16] = {};
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(stored));
    const Decimal held = decimal_of(text);
    return held.negative != written.negative || held.digits != written.digits || held.order != written.order;
}

}  // namespace newton::explain
