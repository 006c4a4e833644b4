#pragma once

// Whether a terminal shows colour, told from the environment alone, as many tools do without a
// terminfo library, by these rules in order:
// - NO_COLOR set to anything but empty: no colour;
// - TERM unset, empty or "dumb": none, whatever COLORTERM says;
// - COLORTERM set and not empty: colour;
// - TERM ending in "-mono" or "-m" (a monochrome variant): none;
// - TERM ending in "color", "colour" or "-direct", or beginning with "screen." or "tmux": colour;
// - TERM one of the families that show the eight ANSI colours, or one of their entries (the
//   family's name, a '-' and more): linux, ansi, cygwin, xterm, screen, tmux, rxvt, konsole,
//   gnome, putty, alacritty, kitty, foot, st, wezterm, eterm, vte, cons25, mintty, ms-terminal,
//   iterm, iterm2, contour, vscode: colour;
// - anything else (vt100, vt220, an unknown type): none.

namespace newton {

// Each argument is the variable's value, or null where it is not set.
bool environment_allows_colour(const char* no_color);
bool terminal_type_has_colour(const char* term, const char* colorterm);

}  // namespace newton
