/*
 * Reads the command line into the companion's options, or into a refusal that says what was wrong.
 * parse_options takes the arguments from left to right, find_name resolves each long name, and
 * apply hands the value to a parser that writes straight into the outcome's options. The first
 * refusal ends the reading. Checks that depend on several options, namely the window against the
 * grid sizes and the budget of work, wait until the last argument is read, because a size may
 * follow the window it affects.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "dialogue/number_parsing.h"
#include "dialogue/polynomial_input.h"
#include "explain/option_texts.h"
#include "explain/options.h"
#include "explain/png_file.h"
#include "explain/work_budget.h"

namespace newton::explain {
namespace {

enum class Name : std::uint8_t {
    start,
    window,
    size,
    map_steps,
    course_steps,
    picture,
    picture_size,
    threads,
    method_basins,
    help,
    version
};

// A long option without its leading dashes, and whether a value must come with it.
struct OptionName {
    std::string_view text;
    Name name;
    bool takes_value;
};

// Names may be shortened to any beginning that fits one entry, so a new entry can make a short
// form ambiguous that was accepted before.
constexpr OptionName NAMES[] = {
    {"start", Name::start, true},
    {"window", Name::window, true},
    {"size", Name::size, true},
    {"map-steps", Name::map_steps, true},
    {"course-steps", Name::course_steps, true},
    {"picture", Name::picture, true},
    {"picture-size", Name::picture_size, true},
    {"threads", Name::threads, true},
    {"method-basins", Name::method_basins, false},
    {"help", Name::help, false},
    {"version", Name::version, false},
};

// Splits `text` at each `separator`; false where it has more than `most` parts.
bool split(std::string_view text, char separator, std::string_view* parts, std::size_t most, std::size_t& count) {
    // Empty parts count: "1,,2" has three parts, and an empty text has one.
    count = 0;
    while (true) {
        // Tested before the write below, so `parts` needs room for just `most` entries. With
        // `most` 2, "1,2,3" fills both and is refused when the third is due.
        if (count == most) {
            return false;
        }
        const std::size_t at = text.find(separator);
        parts[count++] = text.substr(0, at);
        if (at == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(at + 1);
    }
}

// `value` is written only after the text has parsed, so a refused text leaves it as it was.
bool parse_real(std::string_view text, single& value) {
    float parsed = 0;
    if (parse_coefficient(text, parsed) != CoefficientParse::ok) {
        return false;
    }
    value = parsed;
    return true;
}

// The upper limit is applied inside parse_degree and the lower one here. `value` changes only on
// success.
bool parse_whole(std::string_view text, int least, int most, int& value) {
    std::int32_t parsed = 0;
    if (parse_degree(text, most, parsed) != DegreeParse::ok || parsed < least) {
        return false;
    }
    value = parsed;
    return true;
}

// Reads "2" as 2 + 0i, and two parts as the real and the imaginary one.
bool parse_start(std::string_view text, CompanionOptions& options) {
    std::string_view parts[2];
    std::size_t count = 0;
    if (!split(text, ',', parts, 2, count) || !parse_real(parts[0], options.start_re)) {
        return false;
    }
    // Cleared so that a second start option with one number does not keep the imaginary part of
    // the first.
    options.start_im = 0;
    options.start_given = true;
    return count == 1 || parse_real(parts[1], options.start_im);
}

// Takes either a half width alone, for a square around 0, or the centre's two parts and then the
// half width. Two parts fit neither form and are refused.
bool parse_window(std::string_view text, Window& window) {
    std::string_view parts[3];
    std::size_t count = 0;
    if (!split(text, ',', parts, 3, count) || count == 2) {
        return false;
    }
    window.centre_re = 0;
    window.centre_im = 0;
    if (count == 3 && (!parse_real(parts[0], window.centre_re) || !parse_real(parts[1], window.centre_im))) {
        return false;
    }
    // The half width is the last part in both forms. The negated comparison refuses a NaN as well
    // as zero and negative widths.
    if (!parse_real(parts[count - 1], window.half_width) || !(window.half_width > 0)) {
        return false;
    }
    // Every point of the square must be a finite single.
    const single reach = std::fmax(std::fabs(window.centre_re), std::fabs(window.centre_im));
    // The sum is taken in the wider type and then rounded to single. With a centre of 3e38 and a
    // half width of 1e38 it is 4e38, above the largest single of about 3.4e38, so it becomes
    // infinite and the window is refused.
    window.given = std::isfinite(to_single(widen(reach) + window.half_width));
    return window.given;
}

// Reads two whole numbers such as "80x25", each with its own upper limit and both with the same
// lower one. `first` may already be written when the second is refused.
bool parse_pair(std::string_view text, int most_first, int most_second, int least, int& first, int& second) {
    std::string_view parts[2];
    std::size_t count = 0;
    return split(text, 'x', parts, 2, count) && count == 2 && parse_whole(parts[0], least, most_first, first) &&
           parse_whole(parts[1], least, most_second, second);
}

// Applies one option's value; the reason of a refusal, or null.
const char* apply(Name name, std::string_view value, OptionsOutcome& outcome) {
    // A refused value can leave these options partly written. That does no harm as long as the
    // caller builds its refusal afresh, as parse_options does.
    CompanionOptions& options = outcome.options;
    switch (name) {
        case Name::start:
            // "1,5" reads as 1 + 5i or, by the Russian convention, as 1.5: refused, as the dialogue
            // refuses a decimal comma, with the same hint.
            if (const PointSpelling spelling = with_decimal_point(value); spelling.length > 0) {
                outcome.hint = std::string(spelling.view());
                return texts::BAD_START.c_str();
            }
            return parse_start(value, options) ? nullptr : texts::BAD_START.c_str();
        case Name::window:
            return parse_window(value, options.window) ? nullptr : texts::BAD_WINDOW.c_str();
        case Name::size:
            return parse_pair(value, MAX_MAP_COLUMNS, MAX_MAP_ROWS, LEAST_MAP_SIZE, options.map_columns,
                              options.map_rows)
                       ? nullptr
                       : texts::BAD_SIZE.c_str();
        case Name::map_steps:
            return parse_whole(value, LEAST_MAP_STEP_CAP, MAX_MAP_STEP_CAP, options.map_step_cap)
                       ? nullptr
                       : texts::BAD_MAP_STEPS.c_str();
        case Name::course_steps:
            return parse_whole(value, LEAST_STEPS_AT_EACH_END, MAX_STEPS_AT_EACH_END, options.steps_at_each_end)
                       ? nullptr
                       : texts::BAD_COURSE_STEPS.c_str();
        case Name::picture:
            // Comes before the look at the value, so that a program without pictures says so even
            // when the value is empty.
            if (!png_available()) {
                return texts::PICTURE_UNAVAILABLE.c_str();
            }
            options.picture = std::string(value);
            return value.empty() ? texts::VALUE_MISSING.c_str() : nullptr;
        case Name::picture_size:
            return parse_pair(value, MAX_PICTURE_SIZE, MAX_PICTURE_SIZE, LEAST_PICTURE_SIZE, options.picture_width,
                              options.picture_height)
                       ? nullptr
                       : texts::BAD_PICTURE_SIZE.c_str();
        case Name::threads:
            return parse_whole(value, 1, MAX_THREADS, options.threads) ? nullptr : texts::BAD_THREADS.c_str();
        case Name::method_basins:
            options.method_basins = true;
            return nullptr;
        case Name::help:
            outcome.action = OptionsAction::help;
            return nullptr;
        case Name::version:
            // Help wins over version in either order: this line keeps a help asked for earlier,
            // and a later help overwrites the version.
            outcome.action = outcome.action == OptionsAction::help ? OptionsAction::help : OptionsAction::version;
            return nullptr;
    }
    return nullptr;
}

// The option a long name stands for: the one it names exactly, or the only one it begins.
const OptionName* find_name(std::string_view typed, bool& ambiguous) {
    const OptionName* found = nullptr;
    ambiguous = false;
    for (const OptionName& option : NAMES) {
        // An exact name wins at once, which keeps "picture" usable although it also begins
        // "picture-size".
        if (option.text == typed) {
            return &option;
        }
        if (option.text.starts_with(typed)) {
            // From the second match on `found` is set, so this stays true. "st" fits start alone,
            // while "s" fits start, window's neighbour size, and is ambiguous. An empty name
            // begins every entry and is ambiguous too.
            ambiguous = found != nullptr;
            found = &option;
        }
    }
    return ambiguous ? nullptr : found;
}

// Starts from a fresh outcome, so nothing read before the refusal is carried into it.
OptionsOutcome refused(const char* reason, std::string_view argument) {
    OptionsOutcome outcome;
    outcome.action = OptionsAction::refuse;
    outcome.reason = reason;
    outcome.argument = std::string(argument);
    return outcome;
}

}  // namespace

// Whether neighbouring cells get different coordinates. Singles lie farthest apart at the largest
// coordinate, so the gap to the next single is measured there and must not exceed the step between
// cells. With half width 0.5 and 61 cells the step is 1/60, about 0.017: around 1000 the gap is
// about 0.00006 and the window passes, around 1000000 it is 0.0625 and the window fails. `cells`
// must be at least 2.
bool window_tells_cells_apart(single centre_re, single centre_im, single half_width, int cells) {
    const single reach = to_single(widen(std::fmax(std::fabs(centre_re), std::fabs(centre_im))) + half_width);
    const extended spacing = widen(std::nextafter(reach, std::numeric_limits<single>::infinity())) - reach;
    const extended step = widen(half_width) * widen(2.0F) / widen(static_cast<single>(cells - 1));
    return std::isfinite(reach) && spacing <= step;
}

// Judges each axis around its own centre, with one pixel step for both. For 800 by 600 pixels and
// half width 2 the step is 4/599, about 0.0067; the height keeps its half width of 2 and the width
// gets 2 * 799/599, about 2.67. The longer side can thus leave the range of singles although
// parse_window accepted the square.
PictureWindow picture_window(const Window& window, int width, int height) {
    const int shorter = std::min(width, height) - 1;
    const extended step = widen(window.half_width) * widen(2.0F) / widen(static_cast<single>(shorter));
    // Each axis as the picture lays it out where its basins fill it (picture_layout.cpp): the
    // shorter side's half width as given, the longer side's widened at the same pixel step.
    const auto axis = [&](single centre, int side) {
        const single half =
            to_single(widen(window.half_width) * static_cast<single>(side - 1) / static_cast<single>(shorter));
        const single reach = to_single(widen(std::fabs(centre)) + half);
        if (!std::isfinite(half) || !std::isfinite(reach)) {
            return PictureWindow::beyond_range;
        }
        const extended spacing = widen(std::nextafter(reach, std::numeric_limits<single>::infinity())) - reach;
        return spacing <= step ? PictureWindow::fits : PictureWindow::too_narrow;
    };
    const PictureWindow across = axis(window.centre_re, width);
    const PictureWindow up = axis(window.centre_im, height);
    // Leaving the range on either axis outranks being too narrow on the other.
    if (across == PictureWindow::beyond_range || up == PictureWindow::beyond_range) {
        return PictureWindow::beyond_range;
    }
    return across == PictureWindow::fits && up == PictureWindow::fits ? PictureWindow::fits : PictureWindow::too_narrow;
}

OptionsOutcome parse_options(int argc, const char* const* argv) {
    OptionsOutcome outcome;
    bool options_ended = false;
    std::string window_argument;  // as typed, for a refusal once the grids' sizes are known
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The program takes no plain arguments, so a lone "-" and whatever follows "--" are
        // refused as extra.
        if (options_ended || !argument.starts_with("-") || argument == "-") {
            return refused(texts::EXTRA_ARGUMENT.c_str(), argument);
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        if (argument == "-h") {
            // The reading goes on after a request for help, so a bad argument later on is still
            // refused.
            outcome.action = OptionsAction::help;
            continue;
        }
        if (!argument.starts_with("--") || argument.size() == 2) {
            return refused(texts::UNKNOWN_OPTION.c_str(), argument);
        }
        const std::size_t equals = argument.find('=');
        // In "--size=80x25" the sign is at 6, so the name is the 6 - 2 = 4 characters from 2. The
        // first sign divides, and a value may contain others.
        const std::string_view typed = argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
        bool ambiguous = false;
        const OptionName* option = find_name(typed, ambiguous);
        if (option == nullptr) {
            return refused(ambiguous ? texts::AMBIGUOUS_OPTION.c_str() : texts::UNKNOWN_OPTION.c_str(), argument);
        }
        std::string_view value;
        if (!option->takes_value) {
            if (equals != std::string_view::npos) {
                return refused(texts::VALUE_NOT_TAKEN.c_str(), argument);
            }
        } else if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken even when it begins with a dash, so that "--start -1"
            // works.
            value = argv[++i];
        } else {
            return refused(texts::VALUE_MISSING.c_str(), argument);
        }
        // A refusal quotes the value alone where it was an argument of its own, and otherwise the
        // whole argument with the option's name.
        const std::string_view shown = option->takes_value && equals == std::string_view::npos ? value : argument;
        if (const char* reason = apply(option->name, value, outcome)) {
            OptionsOutcome refusal = refused(reason, shown);
            // The hint is the one thing taken over from the abandoned outcome.
            refusal.hint = outcome.hint;
            return refusal;
        }
        if (option->name == Name::window) {
            window_argument = std::string(shown);
        }
    }
    const CompanionOptions& options = outcome.options;
    // Skipped for help and version, which are answered whatever the window is.
    if (outcome.action == OptionsAction::run && options.window.given) {
        if (!window_tells_cells_apart(options.window.centre_re, options.window.centre_im, options.window.half_width,
                                      std::max(options.map_columns, options.map_rows))) {
            return refused(texts::WINDOW_TOO_NARROW.c_str(), window_argument);
        }
        if (!options.picture.empty()) {
            switch (picture_window(options.window, options.picture_width, options.picture_height)) {
                case PictureWindow::fits:
                    break;
                case PictureWindow::too_narrow:
                    return refused(texts::WINDOW_TOO_NARROW.c_str(), window_argument);
                case PictureWindow::beyond_range:
                    return refused(texts::WINDOW_BEYOND_RANGE.c_str(), window_argument);
            }
        }
    }
    // Weighs the options as a whole, so it comes after the last of them has been read and the
    // window has passed.
    if (outcome.action == OptionsAction::run && beyond_budget(outcome.options)) {
        return budget_refusal(outcome.options);
    }
    return outcome;
}

}  // namespace newton::explain
