#pragma once

// The judgement of one printed line, and the pieces of it the report's count takes again.

#include "solver/extended_complex.h"
#include "solver/verdict.h"
#include "solver/verdict_measures.h"

namespace newton {

// The line re + i im judged alone: a simple root, the root 0 of trailing zeros, a cluster, or a
// root to the rounding of singles, the first that is confirmed.
RootJudgement judge_line(const TypedPolynomial& polynomial, const PolynomialMeasures& of, single re, single im,
                         PrintedRoots lines);

// Whether judge_line would confirm the line as a simple root with a disc no wider than `reach`,
// told without the search for its smallest radius: Pellet's test proves one root at the bound
// singles attain there, and that bound is within the ceiling. Where it says yes, judge_line's
// simple root is confirmed with a radius at most `reach`; where it says no, nothing is known.
bool confirmed_as_simple_at_once(const TypedPolynomial& polynomial, const PolynomialMeasures& of, single re, single im,
                                 extended& reach);

// z judged as a line of a cluster of m roots whose centre Newton's method on p^(m-1) reaches from
// `from`: Pellet's test proves m roots around that centre, and z with the disc lies within the
// bound the cluster's accuracy allows.
bool judge_in_cluster(const TypedPolynomial& polynomial, const PolynomialMeasures& of, const Complex& z,
                      const Complex& from, int m, RootJudgement& judgement, const Complex* at_from = nullptr);

// The means of the m printed lines nearest z, for every m from 1 to the degree: the lines taken
// nearest first, ties to the lower slot, each mean the sum of the first m in that order over m.
struct NearestMeans {
    Complex mean[MAX_COEFFICIENTS];  // by m
};

NearestMeans nearest_means(const TypedPolynomial& polynomial, const Complex& z, PrintedRoots lines);

}  // namespace newton
