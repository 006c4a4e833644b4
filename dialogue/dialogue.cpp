#include "dialogue/dialogue.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "arithmetic/extended_precision.h"
#include "console/echo.h"
#include "dialogue/number_format.h"
#include "dialogue/polynomial_input.h"
#include "dialogue/texts.h"
#include "solver/root_extraction.h"

namespace newton {
namespace {

// How much of a refused token the message repeats.
constexpr std::size_t SHOWN_TOKEN_LENGTH = 40;

// The typed text, quoted, by the rule of every echo (console/echo.h).
void write_quoted_token(std::FILE* stream, const Token& token) { write_echo(stream, token.view(), SHOWN_TOKEN_LENGTH); }

void write_coefficient_name(std::FILE* stream, int index) {
    write_plain(stream, "a");
    write_plain(stream, format_integer(index).view());
}

// The message of a refusal, on a line of its own where the input came from a terminal and ended
// (Ctrl+D) on a line typed after the prompt and not ended: the cursor stands after that text. In a
// pipe or a file the bytes are those of every run.
void report_refusal(std::FILE* input, std::FILE* err, const InputOutcome& outcome, const Token& token, int degree) {
    if (outcome.refusal != Refusal::none && token.end == EOF && token.last_read != EOF && token.last_read != '\n' &&
        is_terminal(input) && is_terminal(err)) {
        end_line(err);
    }
    switch (outcome.refusal) {
        case Refusal::none:
            return;
        case Refusal::read_failed:
            print_text(err, texts::READ_FAILED.c_str());
            break;
        case Refusal::token_too_long:
            print_text(err, texts::TOKEN_TOO_LONG.c_str());
            write_plain(err, format_integer(MAX_TOKEN_LENGTH).view());
            print_text(err, texts::CHARACTERS.c_str());
            break;
        case Refusal::degree_missing:
            print_text(err, texts::DEGREE_MISSING.c_str());
            break;
        case Refusal::degree_not_integer:
            print_text(err, texts::DEGREE_NOT_INTEGER.c_str());
            write_quoted_token(err, token);
            break;
        case Refusal::degree_too_small:
            print_text(err, texts::DEGREE_TOO_SMALL.c_str());
            write_quoted_token(err, token);
            break;
        case Refusal::degree_too_large:
            print_text(err, texts::DEGREE_TOO_LARGE.c_str());
            write_quoted_token(err, token);
            break;
        case Refusal::coefficient_missing:
            print_text(err, texts::COEFFICIENT.c_str());
            write_coefficient_name(err, outcome.coefficient);
            print_text(err, texts::MISSING.c_str());
            break;
        case Refusal::coefficient_not_number:
            print_text(err, texts::COEFFICIENT.c_str());
            write_coefficient_name(err, outcome.coefficient);
            print_text(err, texts::NOT_A_NUMBER.c_str());
            write_quoted_token(err, token);
            if (const PointSpelling hint = with_decimal_point(token.view()); hint.length > 0) {
                print_text(err, texts::DECIMAL_POINT_HINT.c_str());
                write_plain(err, hint.view());
            }
            break;
        case Refusal::coefficient_out_of_range:
            print_text(err, texts::COEFFICIENT.c_str());
            write_coefficient_name(err, outcome.coefficient);
            print_text(err, texts::OUT_OF_RANGE.c_str());
            write_quoted_token(err, token);
            break;
        case Refusal::text_after_last_coefficient:
            print_text(err, texts::COEFFICIENT.c_str());
            write_coefficient_name(err, outcome.coefficient);
            print_text(err, texts::TEXT_AFTER_LAST.c_str());
            write_quoted_token(err, token);
            break;
        case Refusal::leading_zero:
            print_text(err, texts::LEADING_ZERO.c_str());
            write_plain(err, format_integer(degree).view());
            break;
    }
    end_line(err);
}

// One line a root: x<i>=<re> <im>i, marked where the typed polynomial does not confirm it or the
// report's roots together are in doubt.
void report_root(std::FILE* out, int slot, single re, single im, bool confirmed) {
    // Slot 2 with re 1 and im -0.5 gives x2=1 -0.5i; a positive imaginary part gets no plus sign,
    // just the space.
    write_plain(out, "x");
    write_plain(out, format_integer(slot).view());
    write_plain(out, "=");
    write_plain(out, format_single(re).view());
    write_plain(out, " ");
    write_plain(out, format_single(im).view());
    write_plain(out, "i");
    if (!confirmed) {
        write_plain(out, " ");
        print_text(out, texts::NOT_ACCURATE.c_str());
    }
    end_line(out);
}

// The greeting, the prompts and the typed polynomial, read into `typed`. False where the input
// was refused; the message is on standard error.
bool read_polynomial(std::FILE* input, const Console& console, TypedPolynomial& typed, TypedTexts& texts) {
    std::FILE* out = console.out;
    print_text(out, texts::BANNER.c_str());
    end_line(out);
    print_text(out, texts::DEGREE_PROMPT.c_str());
    Token token;
    InputOutcome outcome = read_degree(input, token, typed);
    if (outcome.refusal != Refusal::none) {
        report_refusal(input, console.err, outcome, token, typed.degree);
        return false;
    }
    print_text(out, texts::COEFFICIENTS_PROMPT.c_str());
    end_line(out);
    print_text(out, texts::ORDER_HINT.c_str());
    end_line(out);
    write_plain(out, texts::INPUT_MARKER);
    token.last_read = EOF;  // what stands after the prompt on the screen is typed from here on
    outcome = read_coefficients(input, token, typed, &texts);
    if (outcome.refusal != Refusal::none) {
        report_refusal(input, console.err, outcome, token, typed.degree);
        return false;
    }
    end_line(out);
    return true;
}

// The roots heading and one line a root, slots 1 to the typed degree, each marked as the
// judgement of the whole report says.
void report_roots(std::FILE* out, const SolverState& state, const ReportJudgement& judgement) {
    print_text(out, texts::ROOTS_HEADING.c_str());
    end_line(out);
    // Slots count from 1, so degree 2 gives x1 and x2, and degree 0 leaves the heading alone.
    for (int i = 1; i <= judgement.degree; ++i) {
        report_root(out, i, state.root_re[i], state.root_im[i], !judgement.marked[i]);
    }
}

// The last words of every run: the prompt and the key wait, unless nobody can read the prompt.
int finish(const Console& console, int status) {
    print_text(console.out, texts::FINAL_PROMPT.c_str());
    // A stream's error flag stays set until cleared, so this check after the last prompt also
    // catches earlier failures. The status is then replaced, even that of refused input, and the
    // key wait is skipped.
    if (std::ferror(console.out) != 0 || std::ferror(console.err) != 0) {
        return EXIT_OUTPUT_FAILED;
    }
    if (console.key_wait) {
        wait_for_key(texts::FINAL_PROMPT.c_str());
    }
    return status;
}

}  // namespace

void report_output_failure(std::FILE* out, std::FILE* err) {
    // Silent also when `err` has failed, since the message would have nowhere to go; a failure of
    // `err` alone therefore ends in status 3 without this line.
    if (std::ferror(out) == 0 || std::ferror(err) != 0) {
        return;
    }
    print_text(err, texts::OUTPUT_FAILED.c_str());
    if (const int error = first_write_error(); error != 0) {
        write_plain(err, ": ");
        write_plain(err, std::strerror(error));
    }
    end_line(err);
}

namespace {

// The verdict on the report. Where nobody reads its figures (the program itself, with no record
// and no companion), a report whose every line is confirmed at once needs no radius searched.
ReportJudgement judgement_of(const TypedPolynomial& typed, const SolverState& state, const SearchEnd* ends,
                             bool figures_read) {
    if (!figures_read && report_confirmed_at_once(typed, state.root_re, state.root_im, ends)) {
        ReportJudgement judgement;
        judgement.degree = typed.degree;
        return judgement;
    }
    return judge_report(typed, state.root_re, state.root_im, ends);
}

}  // namespace

int run_dialogue(std::FILE* input, const Console& console, DialogueRecord* record, const DialogueHook* hook) {
    pin_extended_precision();  // whatever the runtime or a host left in the x87 control word
    TypedPolynomial typed;
    TypedTexts texts;
    if (!read_polynomial(input, console, typed, texts)) {
        return finish(console, EXIT_INPUT_REFUSED);
    }
    SolverState state =
        make_state(typed, hook != nullptr ? StartPoint{.re = hook->start_re, .im = hook->start_im} : START_POINT);
    SearchEnd ends[MAX_COEFFICIENTS] = {};
    const int scale_exponent = extract_roots(state, hook != nullptr ? hook->observer : nullptr, ends);
    const ReportJudgement judgement = judgement_of(typed, state, ends, record != nullptr || hook != nullptr);
    report_roots(console.out, state, judgement);

    DialogueRecord done{typed, state, judgement, scale_exponent, texts};
    std::copy(std::begin(ends), std::end(ends), std::begin(done.ends));
    if (record != nullptr) {
        *record = done;
    }
    print_text(console.out, texts::TOTAL_LABEL.c_str());
    write_plain(console.out, format_integer(state.iteration_total).view());
    end_line(console.out);
    if (hook != nullptr && hook->after_total != nullptr) {
        hook->after_total(hook->context, done, console);
    }
    return finish(console, judgement.all_confirmed ? EXIT_ROOTS_CONFIRMED : EXIT_ROOTS_UNCONFIRMED);
}

}  // namespace newton
