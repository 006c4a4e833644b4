/*
 * Builds the map's legend as a list of entries and turns an entry into the text line for the
 * picture. legend_entries fixes the order: the method where asked for, the roots, then the general
 * marks and the special cases the facts report, and last the start and the shading. Each entry
 * carries its kind, mark, colour and words, and picture_text branches on the kind, so an entry's
 * kind decides which of its other fields are read.
 */
#include "explain/map_legend.h"

#include <cstddef>
#include <string>
#include <vector>

#include "dialogue/number_format.h"
#include "explain/explain_texts.h"
#include "explain/report_writing.h"
#include "solver/newton.h"

namespace newton::explain {
namespace {

// "8 итераций", after "за".
std::string count_text(int count) {
    return std::string(format_integer(count).view()) + iterations_word(count, Grammar::after_within);
}

// The marked slots stand in only when the root has no plain ones; with both present, only the
// plain ones are listed and marked stays false.
LegendEntry root_entry(const MapRoot& root, int index, Rgb colour, const MapFacts& facts) {
    LegendEntry entry;
    entry.kind = LegendKind::root;
    entry.mark = root_letter(index);
    entry.colour = colour;
    // A real root is written with imaginary part zero, whatever root.im holds.
    entry.words = point_text(root.re, root.real ? 0.0F : root.im);
    entry.marked = root.slots.empty() && !root.marked_slots.empty();
    entry.lines = slot_list(entry.marked ? root.marked_slots : root.slots);
    entry.noise = noise_about(facts, index);
    return entry;
}

LegendEntry entry_of(LegendKind kind, char mark, Swatch swatch, Rgb colour, std::string words) {
    LegendEntry entry;
    entry.kind = kind;
    entry.mark = mark;
    entry.swatch = swatch;
    entry.colour = colour;
    entry.words = std::move(words);
    return entry;
}

}  // namespace

// Both range sides return from the switch; a search that stayed within range leaves it for the
// general mark below.
char no_root_mark(SearchEnd end) {
    switch (range_side(end)) {
        case RangeSide::above:
            return OVERFLOW_MARK;
        case RangeSide::below:
            return UNDERFLOW_MARK;
        case RangeSide::within:
            break;
    }
    return NO_ROOT_MARK;
}

// Index 0 gives 'a' and 2 gives 'c'; only 0 to 25 stay within the letters.
char continued_letter(int index) { return static_cast<char>('a' + index); }

std::vector<LegendEntry> legend_entries(const std::vector<MapRoot>& roots, const MapFacts& facts, int step_cap,
                                        single start_re, single start_im, bool method_alone) {
    std::vector<LegendEntry> entries;
    const std::vector<Rgb> colours = root_colours(roots);
    if (method_alone) {
        entries.push_back(entry_of(LegendKind::method, ' ', Swatch::none, MARK_LIGHT,
                                   std::string(texts::LEGEND_METHOD.c_str()) + texts::LEGEND_METHOD_END.c_str()));
    }
    for (std::size_t j = 0; j < roots.size(); ++j) {
        // Colours are matched to roots by position, so root_colours must give one for each root,
        // in the same order.
        entries.push_back(root_entry(roots[j], static_cast<int>(j), colours[j], facts));
    }
    entries.push_back(entry_of(LegendKind::root_mark, ' ', Swatch::root, MARK_LIGHT, texts::PICTURE_ROOT_MARK.c_str()));
    if (any_noise(facts)) {
        // A multiple root's colour also covers the searches that stayed in its rounding noise.
        entries.push_back(
            entry_of(LegendKind::noise, ' ', Swatch::colour, MARK_LIGHT,
                     texts::PICTURE_NOISE.c_str() + count_text(MAP_NOISE_STEPS) + texts::LEGEND_NOISE_END.c_str()));
    }
    const int continued = first_continued(facts);
    if (continued != NO_ROOT) {
        // The index may lie past the listed roots: with two of them, 1 takes the second one's
        // colour and 2 takes NO_ROOT_COLOUR. The cast makes a negative index huge, so it fails the
        // same test.
        const Rgb under = static_cast<std::size_t>(continued) < colours.size()
                              ? colours[static_cast<std::size_t>(continued)]
                              : NO_ROOT_COLOUR;
        entries.push_back(entry_of(LegendKind::continued, continued_letter(continued), Swatch::hatch, under,
                                   std::string(texts::LEGEND_CONTINUED.c_str()) + texts::LEGEND_CONTINUED_END.c_str()));
    }
    entries.push_back(entry_of(LegendKind::no_root, NO_ROOT_MARK, Swatch::colour, NO_ROOT_COLOUR,
                               texts::LEGEND_NONE.c_str() + count_text(step_cap)));
    if (facts.linear) {
        entries.push_back(entry_of(LegendKind::linear, ' ', Swatch::none, MARK_LIGHT,
                                   std::string(texts::LEGEND_LINEAR.c_str()) + texts::LEGEND_LINEAR_END.c_str()));
    }
    if (facts.overflow) {
        entries.push_back(entry_of(LegendKind::overflow, OVERFLOW_MARK, Swatch::colour, OVERFLOW_COLOUR,
                                   texts::LEGEND_OVERFLOW.c_str()));
    }
    if (facts.underflow) {
        entries.push_back(entry_of(LegendKind::underflow, UNDERFLOW_MARK, Swatch::colour, UNDERFLOW_COLOUR,
                                   texts::LEGEND_UNDERFLOW.c_str()));
    }
    entries.push_back(entry_of(LegendKind::start, START_MARK, Swatch::start, MARK_LIGHT,
                               texts::LEGEND_START.c_str() + point_text(start_re, start_im)));
    // The sample uses the first root's colour; without roots there is no colours[0] to read.
    entries.push_back(entry_of(LegendKind::shading, ' ', Swatch::shading, colours.empty() ? NO_ROOT_COLOUR : colours[0],
                               texts::PICTURE_SHADING.c_str()));
    return entries;
}

// A root with mark 'A', words "2" and lines "3" becomes "A 2 (3)", with PICTURE_MARKED before the
// closing bracket if the slots are marked ones. The entry's noise is not written here.
std::string picture_text(const LegendEntry& entry) {
    std::string text;
    if (entry.kind == LegendKind::continued) {
        // The hatch text takes the place of the mark, so the continued letter does not appear in
        // this line.
        return texts::PICTURE_HATCH.c_str() + entry.words;
    }
    // A blank means the entry has no mark, and the separating space is then left out too.
    if (entry.mark != ' ') {
        text += entry.mark;
        text += ' ';
    }
    text += entry.words;
    if (entry.kind != LegendKind::root) {
        return text;
    }
    // Tested before the bracket is opened, so a root without lines gets the note instead of an
    // empty pair.
    if (entry.lines.empty()) {
        return text + " " + texts::PICTURE_NOT_IN_REPORT.c_str();
    }
    text += " (";
    text += entry.lines;
    if (entry.marked) {
        text += texts::PICTURE_MARKED.c_str();
    }
    return text + ")";
}

}  // namespace newton::explain
