// The rules by which two judged points stand for the same roots: the report's grouping, the
// verdicts' lines of one multiple root and the map's scattered end points near a cluster each
// take a different pair as one, and must not drift into each other.

#include "solver/same_roots.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/unit/solver_fixture.h"

namespace {

using Basis = newton::RootBasis;

// A judgement with only what the rules read: how it was found, its disc and its accuracy.
struct Judged {
    Basis basis;
    int multiplicity;
    float re;
    float radius;
    float attainable;
};

newton::RootJudgement judgement_of(const Judged& judged) {
    newton::RootJudgement judgement;
    judgement.basis = judged.basis;
    judgement.multiplicity = judged.multiplicity;
    judgement.center_re = judged.re;
    judgement.radius = judged.radius;
    judgement.attainable = judged.attainable;
    return judgement;
}

struct PairCase {
    const char* name;
    Judged a;
    Judged b;
    bool same_roots;          // the report's grouping
    bool same_multiple_root;  // the verdicts' lines of one multiple root
    bool scattered_cluster;   // the map's end point near a known cluster
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const PairCase& c) { return stream << c.name; }

class SameRoots : public testing::TestWithParam<PairCase> {};

// Each rule in both orders: whichever point is the known one, the answer is the same.
TEST_P(SameRoots, EachRuleTakesItsOwnPairsAsOne) {
    const PairCase& c = GetParam();
    const newton::RootJudgement a = judgement_of(c.a);
    const newton::RootJudgement b = judgement_of(c.b);
    for (const bool swapped : {false, true}) {
        const newton::RootJudgement& first = swapped ? b : a;
        const newton::RootJudgement& second = swapped ? a : b;
        EXPECT_EQ(newton::same_roots(first, second), c.same_roots) << "swapped " << swapped;
        EXPECT_EQ(newton::same_multiple_root(first, second), c.same_multiple_root) << "swapped " << swapped;
        EXPECT_EQ(newton::same_scattered_cluster(first.basis == Basis::cluster, newton::disc_of(first), second),
                  c.scattered_cluster)
            << "swapped " << swapped;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SameRoots,
    testing::Values(
        // Touching discs meet; the accuracy of simple roots never joins discs apart.
        PairCase{"SimpleDiscsTouching", {Basis::simple, 1, 0, 1, 0}, {Basis::simple, 1, 2, 1, 0}, true, false, false},
        PairCase{"SimpleDiscsApart", {Basis::simple, 1, 0, 1, 9}, {Basis::simple, 1, 2.5F, 1, 9}, false, false, false},
        // Lines of a cluster whose centres lie within its accuracy are grouped though their discs are
        // apart; only the report's grouping takes them so.
        PairCase{"ClusterCentresWithinAccuracy",
                 {Basis::cluster, 2, 0, 1e-5F, 1e-2F},
                 {Basis::cluster, 2, 1e-3F, 1e-5F, 1e-3F},
                 true,
                 false,
                 false},
        PairCase{"ClusterBesideASimpleRootWithinAccuracy",
                 {Basis::cluster, 2, 0, 1e-5F, 1e-2F},
                 {Basis::simple, 1, 1e-3F, 1e-5F, 1e-2F},
                 false,
                 false,
                 false},
        PairCase{"ClusterCentresBeyondAccuracy",
                 {Basis::cluster, 2, 0, 1e-5F, 1e-4F},
                 {Basis::cluster, 2, 1e-3F, 1e-5F, 1e-4F},
                 false,
                 false,
                 false},
        // Meeting discs of clusters: one multiple root in the verdicts only where the multiplicities
        // agree; the map's scattered end points whatever they are.
        PairCase{"ClustersOfOneMultiplicityMeeting",
                 {Basis::cluster, 3, 0, 1e-3F, 0},
                 {Basis::cluster, 3, 1.5e-3F, 1e-3F, 0},
                 true,
                 true,
                 true},
        PairCase{"ClustersOfTwoMultiplicitiesMeeting",
                 {Basis::cluster, 2, 0, 1e-3F, 0},
                 {Basis::cluster, 3, 1.5e-3F, 1e-3F, 0},
                 true,
                 false,
                 true},
        // A cluster's disc meeting a simple root's or the root 0's groups them in the report alone.
        PairCase{"ClusterMeetingASimpleRoot",
                 {Basis::cluster, 2, 0, 1e-3F, 1},
                 {Basis::simple, 1, 0, 1e-3F, 1},
                 true,
                 false,
                 false},
        PairCase{"ClusterMeetingTheRootZero",
                 {Basis::cluster, 2, 0, 1e-3F, 1},
                 {Basis::zero_root, 2, 0, 1e-3F, 1},
                 true,
                 false,
                 false}));

}  // namespace

namespace {

// A point stands for a judged cluster where the cluster's own test would take it: its distance
// from the centre and the disc's radius together within the reach; the judged line itself does.
TEST(WithinClusterReach, AsTheClustersOwnTestWeighsALine) {
    const newton::RootJudgement cluster = newton::judge_root(typed_of({1, -3, 3, -1}), 1.00002F, 0);
    ASSERT_EQ(cluster.basis, newton::RootBasis::cluster);
    ASSERT_GT(cluster.reach, cluster.radius);
    const newton::RootDisc disc = newton::disc_of(cluster);
    EXPECT_TRUE(newton::within_cluster_reach(disc, cluster.reach, 1.00002F, 0));
    const float beyond = newton::to_single(disc.center_re + (cluster.reach - cluster.radius) * newton::widen(1.01F));
    const float within = newton::to_single(disc.center_re + (cluster.reach - cluster.radius) * newton::widen(0.99F));
    EXPECT_FALSE(newton::within_cluster_reach(disc, cluster.reach, beyond, 0));
    EXPECT_TRUE(newton::within_cluster_reach(disc, cluster.reach, within, 0));
    EXPECT_TRUE(newton::within_cluster_reach(disc, cluster.reach, 1, within - 1));
    // A judgement of no cluster has no reach.
    EXPECT_FALSE(newton::within_cluster_reach(disc, 0, 1.00002F, 0));
}

}  // namespace
