/*
 * Tests closeness on squared distances, so no square root is taken; a distance equal to the reach
 * still counts.
 */
#include "solver/same_roots.h"

#include "arithmetic/extended_math.h"

namespace newton {

bool discs_meet(const RootDisc& a, const RootDisc& b) {
    const extended dx = a.center_re - b.center_re;
    const extended dy = a.center_im - b.center_im;
    const extended reach = a.radius + b.radius;
    return dx * dx + dy * dy <= reach * reach;
}

bool same_roots(const RootJudgement& a, const RootJudgement& b) {
    const extended dx = a.center_re - b.center_re;
    const extended dy = a.center_im - b.center_im;
    const extended distance_squared = dx * dx + dy * dy;
    const extended reach = a.radius + b.radius;
    if (distance_squared <= reach * reach) {
        return true;
    }
    // Discs of radius 1 with centres 5 apart do not meet, yet two cluster lines there match if the
    // larger attainable accuracy is 5 or more.
    if (a.basis == RootBasis::cluster && b.basis == RootBasis::cluster) {
        const extended attainable = larger(widen(a.attainable), widen(b.attainable));
        return distance_squared <= attainable * attainable;
    }
    return false;
}

}  // namespace newton
