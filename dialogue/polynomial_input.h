#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "dialogue/token_reader.h"
#include "solver/solver_state.h"

namespace newton {

// Why typed input was refused; none when it was taken.
enum class Refusal {
    none,
    read_failed,
    token_too_long,
    degree_missing,
    degree_not_integer,
    degree_too_small,
    degree_too_large,
    coefficient_missing,
    coefficient_not_number,
    coefficient_out_of_range,
    leading_zero,
    text_after_last_coefficient,
};

// What the refusal message names: the token typed and, for a coefficient, which one it was.
struct InputOutcome {
    Refusal refusal = Refusal::none;
    int coefficient = 0;
};

// Reads the degree into polynomial.degree, the input's first token; a degree above MAX_DEGREE is
// refused at once.
InputOutcome read_degree(std::FILE* input, Token& token, TypedPolynomial& polynomial);

// Reads the degree's coefficients plus one, highest power first, into polynomial.coef. With two or
// more, a leading coefficient that is (or rounds to) zero is refused: the polynomial would not have
// the degree typed. Text after the last coefficient on its line is refused too (one number too
// many, or the wrong degree typed); later lines are not read. `texts`, where given, keeps each
// coefficient as it was typed.
struct TypedTexts {
    std::array<std::string, MAX_COEFFICIENTS> coef;
};
InputOutcome read_coefficients(std::FILE* input, Token& token, TypedPolynomial& polynomial,
                               TypedTexts* texts = nullptr);

// A refused coefficient written with decimal commas, as the Russian convention writes it: the
// number it is with points in their place, which the refusal gives as a hint.
inline constexpr std::size_t MAX_HINTED_LENGTH = 40;
struct PointSpelling {
    char text[MAX_HINTED_LENGTH] = {};
    std::size_t length = 0;  // 0: no comma, longer than MAX_HINTED_LENGTH, or still not a number

    [[nodiscard]] std::string_view view() const { return {text, length}; }
};
PointSpelling with_decimal_point(std::string_view typed);

}  // namespace newton
