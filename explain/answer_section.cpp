#include "explain/answer_section.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "arithmetic/extended_math.h"
#include "console/console.h"
#include "explain/explain_texts.h"
#include "explain/report_writing.h"
#include "solver/extended_complex.h"
#include "solver/proven_roots.h"
#include "solver/verdict_measures.h"

namespace newton::explain {
namespace {

// The answer's digits: far more than a single holds, so that a line's distance from its root reads.
constexpr int ANSWER_DIGITS = 12;

// An extended value as a double, from its three leading singles: 72 bits, more than a double holds.
double as_double(const extended& value) {
    const single high = to_single(value);
    if (!std::isfinite(high)) {
        return high;
    }
    const extended rest = value - widen(high);
    const single middle = to_single(rest);
    const single low = to_single(rest - widen(middle));
    return static_cast<double>(high) + static_cast<double>(middle) + static_cast<double>(low);
}

std::string decimal(double value, int digits) {
    if (value == 0) {
        value = 0;  // no minus sign on a zero
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// A bound in three digits, rounded up so that what is read is never below what was proven.
std::string bound_text(double value) {
    if (value == 0) {
        return "0";
    }
    char text[64];
    for (int extra = 0; extra < 4; ++extra) {
        std::snprintf(text, sizeof text, "%.*g", 3, value * (1 + extra * 1e-3));
        if (std::strtod(text, nullptr) >= value) {
            break;
        }
    }
    return text;
}

std::string root_name(int index) {
    std::string name = "r";
    name += std::to_string(index + 1);
    return name;
}

std::string point_of(const ProvenDisc& disc) {
    return decimal(as_double(disc.center_re), ANSWER_DIGITS) + " " + decimal(as_double(disc.center_im), ANSWER_DIGITS) +
           "i";
}

}  // namespace

void write_answer(std::FILE* out, const DialogueRecord& record) {
    const TypedPolynomial& typed = record.typed;
    const int n = typed.degree;
    if (n <= 0) {
        return;
    }
    const ProvenRoots proven = prove_all_roots(typed);
    end_line(out);
    print_text(out, texts::ANSWER_HEADING.c_str());
    end_line(out);
    write_wrapped(out, std::string(texts::ANSWER_NOTE.c_str()) + texts::ANSWER_NOTE_END.c_str(), 1);
    if (proven.count == 0) {
        write_wrapped(out, texts::ANSWER_NONE.c_str(), 2);
        return;
    }
    int lines_at[MAX_COEFFICIENTS] = {};
    for (int i = 0; i < proven.count; ++i) {
        const ProvenDisc& disc = proven.discs[i];
        std::string line = root_name(i);
        line += "=";
        line += point_of(disc);
        if (disc.roots > 1) {
            line += texts::ANSWER_ROOTS.c_str() + std::to_string(disc.roots);
            if (disc.exactly_multiple) {
                line += texts::ANSWER_EXACTLY_MULTIPLE.c_str();
            }
        }
        line += disc.proven ? texts::ANSWER_WITHIN.c_str() + bound_text(as_double(disc.radius))
                            : std::string(texts::ANSWER_UNPROVEN.c_str());
        write_wrapped(out, line, 4);
    }
    if (!proven.whole) {
        write_wrapped(out, texts::ANSWER_NOT_WHOLE.c_str(), 2);
    }
    // Each printed line and the root it stands for: the nearest disc, at most its distance from
    // the centre plus the radius away; near it where that is within a thousandth of the larger of
    // |z| and the verdict's root scale (0 for a X^n), as a line without the mark promises.
    const extended scale = polynomial_measures(typed).scale;
    for (int slot = 1; slot <= n; ++slot) {
        const Complex z{widen(record.state.root_re[slot]), widen(record.state.root_im[slot])};
        int nearest = 0;
        extended best = -1;
        for (int i = 0; i < proven.count; ++i) {
            const ProvenDisc& disc = proven.discs[i];
            const extended distance = abs(z - Complex{disc.center_re, disc.center_im}) + disc.radius;
            if (best < 0 || distance < best) {
                best = distance;
                nearest = i;
            }
        }
        const bool near = proven.discs[nearest].proven && best <= widen(1e-3F) * larger(abs(z), scale);
        std::string line = "x";
        line += std::to_string(slot);
        if (near) {
            ++lines_at[nearest];
            line += texts::ANSWER_LINE_AT.c_str() + root_name(nearest) + texts::ANSWER_LINE_DISTANCE.c_str() +
                    bound_text(as_double(best));
        } else {
            line += texts::ANSWER_LINE_NEAR_NONE.c_str() + root_name(nearest) + texts::ANSWER_LINE_DISTANCE.c_str() +
                    bound_text(as_double(best));
        }
        write_wrapped(out, line, 4);
    }
    for (int i = 0; i < proven.count; ++i) {
        const ProvenDisc& disc = proven.discs[i];
        if (disc.proven && lines_at[i] < disc.roots) {
            write_wrapped(out,
                          texts::ANSWER_LOST.c_str() + root_name(i) + texts::ANSWER_LOST_COUNT.c_str() +
                              std::to_string(disc.roots - lines_at[i]),
                          4);
        }
    }
}

}  // namespace newton::explain
