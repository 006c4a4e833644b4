#include "explain/report_writing.h"

#include <cmath>
#include <limits>

#include "console/console.h"
#include "dialogue/number_format.h"

namespace newton::explain {

std::string number_text(single value) {
    if (std::isnan(value)) {
        return "?";
    }
    if (std::isinf(value)) {
        std::string text = value > 0 ? ">" : "<-";
        return text.append(format_single(std::numeric_limits<single>::max()).view());
    }
    return std::string(format_single(value).view());
}

std::string point_text(single re, single im) { return number_text(re) + " " + number_text(im) + "i"; }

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

}  // namespace newton::explain
