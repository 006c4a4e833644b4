#pragma once

// The legend of the basins, one model for the text map, the picture and the browser's page: which
// entries there are (the roots, the failures the searches met, the start point, and the picture's
// own marks and shading), each with the text map's mark, the picture's swatch and the words. The
// words are in Windows-1251.

#include <cstdint>
#include <string>
#include <vector>

#include "explain/root_colours.h"
#include "explain/start_point_map.h"

namespace newton::explain {

// The text map's marks beside the roots' letters: a search that reached no root within the cap,
// one that went beyond the single range (|p'(z)|^2 or a value too large) or below it (|p'(z)|^2
// too small), and the start point.
inline constexpr char NO_ROOT_MARK = '.';
inline constexpr char OVERFLOW_MARK = '^';
inline constexpr char UNDERFLOW_MARK = '_';
inline constexpr char START_MARK = '*';

// The mark of a cell that reaches no root, by how its search ended.
char no_root_mark(SearchEnd end);

enum class LegendKind : std::uint8_t {
    method,     // the method alone: what the map searched
    root,       // a root's colour and letter
    root_mark,  // the picture's mark of a root
    noise,      // the picture's word on the searches in a multiple root's noise
    continued,  // the searches singles stopped and the extended type took on to a root
    no_root,
    linear,  // the method alone: some searches the cap stopped were on their linear way
    overflow,
    underflow,
    start,
    shading,  // the picture's shades, from a short search to one of the cap's length
};

enum class Swatch : std::uint8_t { colour, shading, root, start, hatch, none };

struct LegendEntry {
    LegendKind kind = LegendKind::root;
    char mark = ' ';  // in the text map; a blank for the picture's own entries
    Swatch swatch = Swatch::colour;
    Rgb colour;         // the swatch's (the shading's full colour)
    std::string words;  // after the mark; a root's value
    // A root's: the report's lines that show it, or, where `marked`, those near it that carry the
    // accuracy mark ("x1, x2"); empty where the report has none. `noise`: some search of the map
    // stopped in the rounding noise about it.
    std::string lines;
    bool marked = false;
    bool noise = false;

    friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
};

// The entries in order: what the map searched where it is the method alone, each root, the root
// mark, the noise, the continued searches, the searches that failed (those the facts name), the
// start point and the shading. A continued search's mark is the text map's: its root's letter in
// lower case (the first such root's in the entry).
std::vector<LegendEntry> legend_entries(const std::vector<MapRoot>& roots, const MapFacts& facts, int step_cap,
                                        single start_re, single start_im, bool method_alone = false);

// The text map's mark of a cell whose search went on in the extended type to root `index`.
char continued_letter(int index);

// An entry's text as the picture and the page write it: "A 1 0i (x1)", ". ни к одному корню ...";
// the continued searches' entry after the word for the hatch instead of a mark.
std::string picture_text(const LegendEntry& entry);

}  // namespace newton::explain
