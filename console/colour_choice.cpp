#include "console/colour_choice.h"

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
    for (const std::string_view family : COLOUR_TYPES) {
        if (named_family(type, family)) {
            return true;
        }
    }
    // Any other entry that says so in its name: "vt100-color", "foo-256color".
    return type.ends_with("color") || type.ends_with("colour");
}

}  // namespace newton
