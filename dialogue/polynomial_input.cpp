/*
 * Turns typed tokens into a polynomial, stopping at the first refusal. read_degree has to succeed
 * first, because read_coefficients takes its count from polynomial.degree and reads on with the
 * same input and token. Where typed text is refused, the token still holds it, so a caller can
 * quote it or try it in with_decimal_point.
 */
#include "dialogue/polynomial_input.h"

#include <cstdint>

#include "dialogue/number_parsing.h"

namespace newton {
namespace {

// Only the end of input means something different to each caller, so they pass that refusal in.
Refusal token_refusal(TokenStatus status, Refusal when_ended) {
    switch (status) {
        case TokenStatus::read:
            return Refusal::none;
        case TokenStatus::ended:
            return when_ended;
        case TokenStatus::failed:
            return Refusal::read_failed;
        case TokenStatus::too_long:
            return Refusal::token_too_long;
    }
    return Refusal::read_failed;
}

}  // namespace

InputOutcome read_degree(std::FILE* input, Token& token, TypedPolynomial& polynomial) {
    read_first_token(input, token);
    InputOutcome outcome{token_refusal(token.status, Refusal::degree_missing)};
    if (outcome.refusal != Refusal::none) {
        return outcome;
    }
    std::int32_t degree = 0;
    switch (parse_degree(token.view(), MAX_DEGREE, degree)) {
        case DegreeParse::ok:
            polynomial.degree = degree;
            break;
        case DegreeParse::not_integer:
            outcome.refusal = Refusal::degree_not_integer;
            break;
        case DegreeParse::too_small:
            outcome.refusal = Refusal::degree_too_small;
            break;
        case DegreeParse::too_large:
            outcome.refusal = Refusal::degree_too_large;
            break;
    }
    return outcome;
}

InputOutcome read_coefficients(std::FILE* input, Token& token, TypedPolynomial& polynomial, TypedTexts* texts) {
    // Degree 2 takes three coefficients; a negative degree gives a count of zero or less, and
    // nothing is read.
    const int count = polynomial.degree + 1;
    InputOutcome outcome;
    for (int i = 0; i < count; ++i) {
        outcome.coefficient = i;
        read_token(input, token);
        outcome.refusal = token_refusal(token.status, Refusal::coefficient_missing);
        if (outcome.refusal != Refusal::none) {
            return outcome;
        }
        switch (parse_coefficient(token.view(), polynomial.coef[i])) {
            case CoefficientParse::ok:
                break;
            case CoefficientParse::not_number:
                outcome.refusal = Refusal::coefficient_not_number;
                return outcome;
            case CoefficientParse::out_of_range:
                outcome.refusal = Refusal::coefficient_out_of_range;
                return outcome;
        }
        // Copied now, because the next read overwrites the token's buffer.
        if (texts != nullptr) {
            texts->coef[static_cast<std::size_t>(i)] = std::string(token.view());
        }
        // Tested after rounding, so "1e-60" is refused here as well as "0"; a lone constant may be
        // zero.
        if (i == 0 && count > 1 && polynomial.coef[0] == 0) {
            outcome.refusal = Refusal::leading_zero;
            return outcome;
        }
    }
    if (count > 0 && read_text_after_token(input, token)) {
        outcome.refusal = Refusal::text_after_last_coefficient;
    }
    return outcome;
}

PointSpelling with_decimal_point(std::string_view typed) {
    PointSpelling spelling;
    // The length check also keeps the loop below inside spelling.text.
    if (typed.find(',') == std::string_view::npos || typed.size() > MAX_HINTED_LENGTH) {
        return spelling;
    }
    for (std::size_t i = 0; i < typed.size(); ++i) {
        spelling.text[i] = typed[i] == ',' ? '.' : typed[i];
    }
    float value = 0;
    // "1,5" becomes "1.5" and gets length 3; "1,2,3" becomes "1.2.3", no number, so length stays
    // 0.
    if (parse_coefficient({spelling.text, typed.size()}, value) == CoefficientParse::ok) {
        spelling.length = typed.size();
    }
    return spelling;
}

}  // namespace newton
