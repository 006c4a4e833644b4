#pragma once

// When two judged points stand for the same roots: the report's count of its lines, the
// companion's verdicts and its map all ask it.

#include "solver/verdict.h"

namespace newton {

// The disc a judgement says holds its roots.
struct RootDisc {
    extended center_re = 0;
    extended center_im = 0;
    extended radius = 0;
};

inline RootDisc disc_of(const RootJudgement& judgement) {
    return {judgement.center_re, judgement.center_im, judgement.radius};
}

// Whether two discs meet (touching counts).
bool discs_meet(const RootDisc& a, const RootDisc& b);

// Whether two judged lines stand for the same roots: their discs meet, or they are both lines of a
// cluster whose centres lie within its attainable accuracy of each other.
bool same_roots(const RootJudgement& a, const RootJudgement& b);

}  // namespace newton
