#pragma once

// Every root of the polynomial as typed, found again in the extended type independently of the run
// and proven: discs, pairwise disjoint, each holding a proven number of roots, counted with
// multiplicity, that add up to the degree where the proof is whole.

#include "solver/solver_state.h"

namespace newton {

struct ProvenDisc {
    extended center_re = 0;
    extended center_im = 0;
    // The disc of this radius around the centre holds exactly `roots` roots; 0 where the centre is
    // itself a root of that multiplicity in memory.
    extended radius = 0;
    int roots = 1;
    bool proven = false;            // the count is proven (Pellet's test, or an exact root)
    bool exactly_multiple = false;  // more than one root, all exactly at the centre
};

struct ProvenRoots {
    int count = 0;  // discs, in the order of their centres: real part, then imaginary part
    ProvenDisc discs[MAX_COEFFICIENTS];
    bool whole = false;  // every disc proven, the discs disjoint, their counts adding up to the degree
};

ProvenRoots prove_all_roots(const TypedPolynomial& polynomial);

}  // namespace newton
