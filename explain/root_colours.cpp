#include "explain/root_colours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "solver/newton.h"

namespace newton::explain {
namespace {

// The lightness and saturation of a root's colour by the band of log2 |z| it lies in, half an
// octave wide, four in turn: vivid, light, dark, pale. Each band's colours point their own way in
// RGB (their least and greatest channels at a ratio of their own), so that no root's colour is a
// shade of another's of the same hue; none is as light as white or as dark as the failures'.
struct Band {
    double lightness;
    double saturation;
};
constexpr Band BANDS[] = {{0.50, 0.90}, {0.74, 0.95}, {0.42, 0.667}, {0.60, 0.756}};
constexpr int BAND_COUNT = sizeof BANDS / sizeof BANDS[0];
// The bands' edges lie a quarter of an octave off the powers of two, so that 1, 2, 4 and the
// integers stay well inside theirs, whatever the last bit of a root found.
constexpr double BANDS_PER_OCTAVE = 2;
constexpr double BAND_OFFSET = 0.5;
// A root's terminal letter is bright from this lightness on: the light and the pale bands.
constexpr double BRIGHT_FROM = 0.58;
// A search of the cap's length is drawn at this share of its root's colour.
constexpr double DARKEST = 0.3;

std::uint8_t channel(double value) {
    const long scaled = std::lround(value * 255);
    return static_cast<std::uint8_t>(std::clamp(scaled, 0L, 255L));
}

Rgb from_hue_and_lightness(double hue_degrees, double lightness, double saturation) {
    const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    const double sector = std::fmod(hue_degrees, 360.0) / 60;
    const double second = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
    const double base = lightness - chroma / 2;
    double r = 0;
    double g = 0;
    double b = 0;
    switch (static_cast<int>(sector)) {
        case 0:
            r = chroma, g = second;
            break;
        case 1:
            r = second, g = chroma;
            break;
        case 2:
            g = chroma, b = second;
            break;
        case 3:
            g = second, b = chroma;
            break;
        case 4:
            r = second, b = chroma;
            break;
        default:
            r = chroma, b = second;
            break;
    }
    return {channel(r + base), channel(g + base), channel(b + base)};
}

// The cosine of the angle between two colours as directions in RGB: shading keeps it.
double alike(Rgb a, Rgb b) {
    const double dot = double(a.r) * b.r + double(a.g) * b.g + double(a.b) * b.b;
    const double norms = std::sqrt((double(a.r) * a.r + double(a.g) * a.g + double(a.b) * a.b) *
                                   (double(b.r) * b.r + double(b.g) * b.g + double(b.b) * b.b));
    return norms > 0 ? dot / norms : 1;
}

}  // namespace

Rgb root_colour(single re, single im) {
    double hue = std::atan2(double(im), double(re)) * 180 / std::numbers::pi;
    hue = hue < 0 ? hue + 360 : hue;
    const double modulus = std::hypot(double(re), double(im));
    int band = 0;
    if (modulus > 0 && std::isfinite(modulus)) {
        const double place = std::floor(BANDS_PER_OCTAVE * std::log2(modulus) + BAND_OFFSET);
        band = static_cast<int>(std::fmod(std::fmod(place, BAND_COUNT) + BAND_COUNT, BAND_COUNT));
    }
    return from_hue_and_lightness(hue, BANDS[band].lightness, BANDS[band].saturation);
}

std::vector<Rgb> root_colours(const std::vector<MapRoot>& roots) {
    std::vector<Rgb> colours;
    colours.reserve(roots.size());
    for (const MapRoot& root : roots) {
        colours.push_back(root_colour(root.re, root.im));
    }
    return colours;
}

bool on_hatch(int x, int y) { return (x + y) % HATCH_PERIOD < HATCH_WIDTH; }

Rgb hatch_colour(Rgb full) {
    const auto lighter = [](std::uint8_t value) {
        return static_cast<std::uint8_t>(std::lround(value + HATCH_LIGHTER * (255.0 - value)));
    };
    return {lighter(full.r), lighter(full.g), lighter(full.b)};
}

Rgb no_root_colour(SearchEnd end) {
    switch (range_side(end)) {
        case RangeSide::above:
            return OVERFLOW_COLOUR;
        case RangeSide::below:
            return UNDERFLOW_COLOUR;
        case RangeSide::within:
            break;
    }
    return NO_ROOT_COLOUR;
}

Rgb shaded_colour(Rgb full, int steps, int step_cap) {
    const double share = std::log1p(static_cast<double>(steps)) / std::log1p(static_cast<double>(step_cap));
    const double factor = 1.0 - (1.0 - DARKEST) * (share > 1 ? 1 : share);
    const auto shade = [factor](std::uint8_t value) { return static_cast<std::uint8_t>(std::lround(value * factor)); };
    return {shade(full.r), shade(full.g), shade(full.b)};
}

Rgb cell_colour(const MapCell& cell, const std::vector<Rgb>& colours, int step_cap) {
    if (cell.root == NO_ROOT || static_cast<std::size_t>(cell.root) >= colours.size()) {
        return no_root_colour(cell.end);
    }
    return shaded_colour(colours[static_cast<std::size_t>(cell.root)], cell.steps, step_cap);
}

Rgb cell_pixel(const MapCell& cell, const std::vector<Rgb>& colours, int step_cap, int x, int y) {
    if (cell.continued && cell.root != NO_ROOT && static_cast<std::size_t>(cell.root) < colours.size() &&
        on_hatch(x, y)) {
        return hatch_colour(colours[static_cast<std::size_t>(cell.root)]);
    }
    return cell_colour(cell, colours, step_cap);
}

const char* terminal_colour(Rgb colour) {
    // The hue decides among red, green, yellow, blue, magenta and cyan, the lightness between the
    // plain and the bright form, as a root's colour is made.
    constexpr Rgb HUES[] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}};
    constexpr const char* PLAIN[] = {"31", "32", "33", "34", "35", "36"};
    constexpr const char* BRIGHT[] = {"91", "92", "93", "94", "95", "96"};
    const std::uint8_t low = std::min({colour.r, colour.g, colour.b});
    const std::uint8_t high = std::max({colour.r, colour.g, colour.b});
    const Rgb chroma{static_cast<std::uint8_t>(colour.r - low), static_cast<std::uint8_t>(colour.g - low),
                     static_cast<std::uint8_t>(colour.b - low)};
    std::size_t best = 0;
    for (std::size_t j = 1; j < sizeof HUES / sizeof HUES[0]; ++j) {
        best = alike(chroma, HUES[j]) > alike(chroma, HUES[best]) ? j : best;
    }
    const double lightness = (double(low) + high) / (2 * 255);
    return lightness >= BRIGHT_FROM ? BRIGHT[best] : PLAIN[best];
}

}  // namespace newton::explain
