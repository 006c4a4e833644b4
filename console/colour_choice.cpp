#include "console/colour_choice.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace newton {
namespace {

// Terminal types that show the eight ANSI colours, and the families named by a prefix (their
// entries add "-256color", "-color", "-16color" and the like).
constexpr std::string_view COLOUR_TYPES[] = {"linux",  "ansi",        "cygwin",  "xterm",  "screen",    "tmux",
                                             "rxvt",   "konsole",     "gnome",   "putty",  "alacritty", "kitty",
                                             "foot",   "st",          "wezterm", "eterm",  "vte",       "cons25",
                                             "mintty", "ms-terminal", "iterm",   "iterm2", "contour",   "vscode"};

bool named_family(std::string_view term, std::string_view family) {
    return term == family || (term.starts_with(family) && term[family.size()] == '-');
}

}  // namespace

bool environment_allows_colour(const char* no_color) { return no_color == nullptr || no_color[0] == '\0'; }

bool terminal_type_has_colour(const char* term, const char* colorterm) {
    if (term == nullptr || term[0] == '\0' || std::string_view(term) == "dumb") {
        return false;
    }
    if (colorterm != nullptr && colorterm[0] != '\0') {
        return true;
    }
    const std::string_view type(term);
    // A monochrome variant of any family ("xterm-mono", "linux-m") says so last.
    if (type.ends_with("-mono") || type.ends_with("-m")) {
        return false;
    }
    // Any entry whose name says it ("foo-256color", "vt100-color", "xterm-direct"), and screen's
    // and tmux's entries for the terminal outside ("screen.linux", "tmux-256color").
    if (type.ends_with("color") || type.ends_with("colour") || type.ends_with("-direct") ||
        type.starts_with("screen.") || type.starts_with("tmux")) {
        return true;
    }
    return std::any_of(std::begin(COLOUR_TYPES), std::end(COLOUR_TYPES),
                       [type](std::string_view family) { return named_family(type, family); });
}

}  // namespace newton
