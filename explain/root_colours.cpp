#include "explain/root_colours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "solver/newton.h"

namespace newton::explain {
namespace {

constexpr double SATURATION = 0.85;
// Lightness from 0.5 (a root at 0) towards 0.78 (far out): never darker than the pure hue, so that
// a root's colour is never a shade of another's, and never as light as white.
constexpr double LIGHTNESS_AT_ZERO = 0.5;
constexpr double LIGHTNESS_RANGE = 0.28;
// Two roots' colours whose directions in RGB lie closer than this would be read as one.
constexpr double LEAST_ANGLE_DEGREES = 10;
constexpr double HUE_TURN = 20;
constexpr int TURNS = 18;
// A search of the cap's length is drawn at this share of its root's colour.
constexpr double DARKEST = 0.3;

std::uint8_t channel(double value) {
    const long scaled = std::lround(value * 255);
    return static_cast<std::uint8_t>(std::clamp(scaled, 0L, 255L));
}

Rgb from_hue_and_lightness(double hue_degrees, double lightness) {
    const double chroma = (1 - std::fabs(2 * lightness - 1)) * SATURATION;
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

std::vector<Rgb> root_colours(const std::vector<MapRoot>& roots) {
    const double least = std::cos(LEAST_ANGLE_DEGREES * std::numbers::pi / 180);
    std::vector<Rgb> colours;
    for (const MapRoot& root : roots) {
        const double re = root.re;
        const double im = root.im;
        double hue = std::atan2(im, re) * 180 / std::numbers::pi;
        hue = hue < 0 ? hue + 360 : hue;
        const double modulus = std::hypot(re, im);
        const double lightness =
            LIGHTNESS_AT_ZERO + LIGHTNESS_RANGE * (std::isfinite(modulus) ? modulus / (1 + modulus) : 1);
        Rgb colour = from_hue_and_lightness(hue, lightness);
        for (int turn = 0; turn < TURNS; ++turn) {
            bool distinct = true;
            for (const Rgb earlier : colours) {
                distinct = distinct && alike(colour, earlier) < least;
            }
            if (distinct) {
                break;
            }
            hue += HUE_TURN;
            colour = from_hue_and_lightness(hue, lightness);
        }
        colours.push_back(colour);
    }
    return colours;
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

const char* terminal_colour(Rgb colour) {
    // The hue decides among red, green, yellow, blue, magenta and cyan, the lightness between the
    // plain and the bright form, as a root's colour is made.
    constexpr Rgb HUES[] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}};
    constexpr const char* PLAIN[] = {"31", "32", "33", "34", "35", "36"};
    constexpr const char* BRIGHT[] = {"91", "92", "93", "94", "95", "96"};
    constexpr double BRIGHT_FROM = LIGHTNESS_AT_ZERO + LIGHTNESS_RANGE / 2;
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
