#pragma once

// The work a picture's searches may take, measured as they go by a model of what each cell costs
// rather than by the clock, so that the same picture is made or refused alike on any machine, on
// any number of threads, with or without a progress line.

#include <mutex>

namespace newton::explain {

// The model's units: a Newton step in singles is one (some 30 to 45 ns at degree 9 on the
// development machine). A step in the extended type, and the judgement of an end point where the
// roots known before the map do not tell its root, cost as many as the dearest measured there, at
// degree 9 (70 ns; 70 to 180 us, the tests of clusters of every multiplicity); docs/benchmark.md.
inline constexpr long long UNITS_PER_EXTENDED_STEP = 2;
inline constexpr long long UNITS_PER_JUDGEMENT_AT_DEGREE_NINE = 6000;
// A judgement's cluster tests grow as the cube of the degree (measured from degree 2 to 9).
constexpr long long judgement_units(int degree) {
    const long long n = degree < 1 ? 1 : degree;
    return (UNITS_PER_JUDGEMENT_AT_DEGREE_NINE * n * n * n + 728) / 729;
}
// What every cell costs besides: its start, its end's tests, its root, its pixel.
inline constexpr long long UNITS_PER_CELL = 8;

// The most a picture's searches may take: about half a minute of one core of the development
// machine, at the dearest 35 ns a unit measured. It is above the nominal budget of the options
// (WORK_BUDGET steps and the cells of the largest picture), so that what the options let through
// is stopped here only where the searches cost more than their steps.
inline constexpr long long PICTURE_WORK_LIMIT = 1'000'000'000;

// Shared by the threads of a picture's searches; a band's work is added once it is done. A lock,
// not a 64-bit atomic, which some 32-bit processors have only through a library.
struct WorkMeter {
    long long limit = PICTURE_WORK_LIMIT;
    long long used = 0;
    mutable std::mutex lock;
};
// The units added so far.
long long units_used(const WorkMeter& meter);

// Thrown by a map's searches once the work they have done goes beyond their meter's limit. The
// bands are added up whole, in whatever order, so that a map beyond the limit is stopped whichever
// bands were done first, and one within it never.
struct WorkBeyondLimit {
    long long limit = 0;
};

// Adds a band's units; throws WorkBeyondLimit where the meter is then beyond its limit. No meter
// means no limit.
void spend(WorkMeter* meter, long long units);
// Throws WorkBeyondLimit where the meter is already beyond its limit, so that no more is begun.
void check_within(const WorkMeter* meter);

}  // namespace newton::explain
