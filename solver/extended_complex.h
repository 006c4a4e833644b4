#pragma once

// A complex number held as two extended parts, for the verdict's Taylor expansions and Newton
// steps: the products and sums are written out where they are used, on the parts held apart.

#include "arithmetic/extended_math.h"

namespace newton {

struct Complex {
    extended re = 0;
    extended im = 0;
};

inline Complex operator+(const Complex& a, const Complex& b) { return {a.re + b.re, a.im + b.im}; }
inline Complex operator-(const Complex& a, const Complex& b) { return {a.re - b.re, a.im - b.im}; }
inline extended norm(const Complex& z) { return z.re * z.re + z.im * z.im; }
inline extended abs(const Complex& z) { return sqrt(norm(z)); }
inline Complex operator*(const Complex& a, const Complex& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
// a / b, the numerator's parts taken as written and each divided by |b|^2.
inline Complex quotient(const Complex& a, const Complex& b) {
    const extended denominator = norm(b);
    return {(a.re * b.re + a.im * b.im) / denominator, (a.im * b.re - a.re * b.im) / denominator};
}
inline bool is_finite(const Complex& z) { return is_finite(z.re) && is_finite(z.im); }

}  // namespace newton
