#pragma once

// When two judged points stand for the same roots, by each rule that asks: the report's count of
// its lines, the companion's verdicts and its map.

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

// The report's grouping: two judged lines stand for the same roots where their discs meet, or where
// they are both lines of a cluster whose centres lie within its attainable accuracy of each other.
bool same_roots(const RootJudgement& a, const RootJudgement& b);

// The verdicts' rule: lines of one multiple root are clusters of the same multiplicity whose discs
// meet.
bool same_multiple_root(const RootJudgement& a, const RootJudgement& b);

// The map's rule: a cluster's judgement stands for a known cluster whose disc its own meets, of
// whatever multiplicity, since rounding errors scatter the end points of searches near a multiple
// root. `known_is_cluster` tells whether the known root is one.
bool same_scattered_cluster(bool known_is_cluster, const RootDisc& known, const RootJudgement& judgement);

// The map's rule for a point beside a judged cluster: it stands for the cluster where the cluster's
// own test would take it, its distance from the centre and the disc's radius together within the
// cluster's reach (RootJudgement::reach), so that the cluster is judged once for all its points.
bool within_cluster_reach(const RootDisc& cluster, const extended& reach, single re, single im);

}  // namespace newton
