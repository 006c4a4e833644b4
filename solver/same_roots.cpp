/*
 * Decides by squared distances between disc centres, in the extended type, whether judged points
 * stand for the same roots. The rules that take judgements turn them into discs and share one
 * meeting test, adding their own conditions on basis and multiplicity.
 */
#include "solver/same_roots.h"

#include "arithmetic/extended_math.h"
#include "solver/extended_complex.h"

namespace newton {
namespace {

extended distance_squared(const RootDisc& a, const RootDisc& b) {
    const extended dx = a.center_re - b.center_re;
    const extended dy = a.center_im - b.center_im;
    return dx * dx + dy * dy;
}

bool both_clusters(const RootJudgement& a, const RootJudgement& b) {
    return a.basis == RootBasis::cluster && b.basis == RootBasis::cluster;
}

}  // namespace

bool discs_meet(const RootDisc& a, const RootDisc& b) {
    const extended reach = a.radius + b.radius;
    // Comparing squares avoids a root and keeps the order as long as the radii are not negative:
    // radii 1 and 2 with centres 3 apart give 9 <= 9, so they meet.
    return distance_squared(a, b) <= reach * reach;
}

bool same_roots(const RootJudgement& a, const RootJudgement& b) {
    if (discs_meet(disc_of(a), disc_of(b))) {
        return true;
    }
    if (both_clusters(a, b)) {
        // Taking the larger accuracy makes the answer independent of the order of the arguments.
        const extended attainable = larger(widen(a.attainable), widen(b.attainable));
        return distance_squared(disc_of(a), disc_of(b)) <= attainable * attainable;
    }
    return false;
}

bool same_multiple_root(const RootJudgement& a, const RootJudgement& b) {
    return both_clusters(a, b) && a.multiplicity == b.multiplicity && discs_meet(disc_of(a), disc_of(b));
}

bool same_scattered_cluster(bool known_is_cluster, const RootDisc& known, const RootJudgement& judgement) {
    return known_is_cluster && judgement.basis == RootBasis::cluster && discs_meet(known, disc_of(judgement));
}

bool within_cluster_reach(const RootDisc& cluster, const extended& reach, single re, single im) {
    // As the cluster's test weighs its line: the same expression, so that the line itself passes.
    const Complex z{widen(re), widen(im)};
    const Complex centre{cluster.center_re, cluster.center_im};
    // A reach of 0 takes no point, not even the centre of a disc of radius 0.
    return reach > 0 && abs(z - centre) + cluster.radius <= reach;
}

}  // namespace newton
