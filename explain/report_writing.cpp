/*
 * Forms the text of numbers, points and lists, and writes it to a stream in lines of bounded
 * width. number_text is the base of the numeric pieces, so values out of range look alike in
 * points, magnitudes and coefficients. broken_lines does the wrapping for both write_wrapped and
 * write_numbers, which differ only in where the first line starts and how far the rest are
 * indented.
 */
#include "explain/report_writing.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/number_format.h"
#include "explain/explain_texts.h"

namespace newton::explain {

std::string number_text(single value, int significant_digits) {
    if (std::isnan(value)) {
        return "?";
    }
    // The minus sign is part of the prefix, so the largest single is formatted as positive on both
    // sides.
    if (std::isinf(value)) {
        std::string text = value > 0 ? ">" : "<-";
        return text.append(format_single(std::numeric_limits<single>::max()).view());
    }
    return std::string(format_single(value, significant_digits).view());
}

std::string point_text(single re, single im, int significant_digits) {
    return number_text(re, significant_digits) + " " + number_text(im, significant_digits) + "i";
}

// Widened before squaring, so that the products are not formed in single, where a part of 1e30
// would already overflow. A magnitude that is not a number is passed on as infinity and so reads
// as '>', not '?'.
std::string magnitude_text(single re, single im) {
    const single magnitude = to_single(sqrt(widen(re) * re + widen(im) * im));
    return number_text(std::isnan(magnitude) ? std::numeric_limits<single>::infinity() : magnitude);
}

std::string padded_left(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string padded_right(const std::string& text, std::size_t width) {
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// Reads degree + 1 values, from coef[0] on.
std::string coefficients_text(const single* coef, int degree) {
    std::string text;
    for (int k = 0; k <= degree; ++k) {
        if (k > 0) {
            text += ' ';
        }
        text += number_text(coef[k]);
    }
    return text;
}

void write_line(std::FILE* out, const std::string& ascii) {
    write_plain(out, ascii);
    end_line(out);
}

std::vector<std::string> broken_lines(std::string text, std::size_t width, std::size_t indent,
                                      std::size_t first_column) {
    std::vector<std::string> lines;
    while (first_column + text.size() > width) {
        // Blanks before the first word, the indent among them, are no place to break: a cut there
        // would give a blank line and bring the text no further.
        const std::size_t content = text.find_first_not_of(' ');
        if (content == std::string::npos) {
            break;
        }
        // A blank just past the last column will do, since it is dropped at the cut: "aa bb cc" at
        // width 5 and indent 1 gives "aa bb" and " cc".
        std::size_t cut = text.rfind(' ', width - first_column);
        if (cut == std::string::npos || cut < content) {
            // The first word alone is too long, so the line ends after it; with no blank behind
            // it, the rest goes out whole.
            cut = text.find(' ', content);
            if (cut == std::string::npos) {
                break;
            }
        }
        lines.push_back(text.substr(0, cut));
        text = std::string(indent, ' ') + text.substr(cut + 1);
        first_column = 0;
    }
    // Reached for short or empty text too, so the result has at least one line.
    lines.push_back(text);
    return lines;
}

std::string slot_list(const std::vector<int>& slots) {
    std::string text;
    for (const int slot : slots) {
        text += (text.empty() ? "x" : ", x") + std::string(format_integer(slot).view());
    }
    return text;
}

namespace {

void write_broken(std::FILE* out, const std::string& text, std::size_t indent, std::size_t first_column) {
    for (const std::string& line : broken_lines(text, LINE_WIDTH, indent, first_column)) {
        print_text(out, line.c_str());
        end_line(out);
    }
}

}  // namespace

// The last digit decides, except for 11 to 14: 1 and 21 take the singular, 11 the plural. The form
// for 2 to 4 is used after_within only; after_at_most, 2 takes the same word as 5.
const char* iterations_word(int count, Grammar grammar) {
    const int last = count % 10;
    const bool teens = count % 100 >= 11 && count % 100 <= 14;
    if (last == 1 && !teens) {
        return grammar == Grammar::after_at_most ? texts::ITERATION_GENITIVE.c_str()
                                                 : texts::ITERATION_ACCUSATIVE.c_str();
    }
    if (last >= 2 && last <= 4 && !teens && grammar == Grammar::after_within) {
        return texts::ITERATIONS_FEW.c_str();
    }
    return texts::ITERATIONS.c_str();
}

void write_wrapped(std::FILE* out, const std::string& text, std::size_t indent) { write_broken(out, text, indent, 0); }

// The label's size serves as both first column and indent: after a label of 10 bytes, each line
// has 70 columns for numbers.
void write_numbers(std::FILE* out, const std::string& label, const std::string& numbers) {
    print_text(out, label.c_str());
    write_broken(out, numbers, label.size(), label.size());
}

}  // namespace newton::explain
