#pragma once

// The pieces of the companion's lines: numbers in the report's format, points, padding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "arithmetic/extended.h"
#include "dialogue/number_format.h"

namespace newton::explain {

// A number in the report's format; beyond the single range (a deflation may overflow) the largest
// single after '>' or '<-', and '?' for what is not a number. With EVERY_DIGIT_OF_A_SINGLE digits,
// the single itself as it is held.
std::string number_text(single value, int significant_digits = REPORT_DIGITS);

// "re im" followed by "i", as a root line writes a point.
std::string point_text(single re, single im, int significant_digits = REPORT_DIGITS);

// |re + i im| in the report's format; beyond the single range or not a number, the largest single
// after '>'.
std::string magnitude_text(single re, single im);

// `text` padded with blanks on the left or the right to `width` characters.
std::string padded_left(const std::string& text, std::size_t width);
std::string padded_right(const std::string& text, std::size_t width);

// The coefficients, highest power first, separated by blanks.
std::string coefficients_text(const single* coef, int degree);

void write_line(std::FILE* out, const std::string& ascii);

// "Iterations" after a count: "не более 1 итерации, 2 итераций"; "за 1 итерацию, 2 итерации,
// 5 итераций". A Windows-1251 text with its leading blank.
enum class Grammar : std::uint8_t { after_at_most, after_within };
const char* iterations_word(int count, Grammar grammar);

// The report's root lines `slots` as the report names them: "x1, x2".
std::string slot_list(const std::vector<int>& slots);

// The widest line the companion writes.
inline constexpr std::size_t LINE_WIDTH = 80;

// `text` as lines of at most `width` columns (one a byte), the first starting at `first_column`
// and the rest after `indent` blanks, each broken at its last blank that fits (after the first
// word); a word too long for a line stands alone on it.
std::vector<std::string> broken_lines(std::string text, std::size_t width, std::size_t indent = 0,
                                      std::size_t first_column = 0);

// `text` (Windows-1251, one column a byte) as lines of at most LINE_WIDTH columns, broken at
// blanks; the lines after the first are indented by `indent` blanks.
void write_wrapped(std::FILE* out, const std::string& text, std::size_t indent);

// `label` (Windows-1251) and then `numbers` separated by blanks, broken between numbers and
// continued under the first number.
void write_numbers(std::FILE* out, const std::string& label, const std::string& numbers);

}  // namespace newton::explain
