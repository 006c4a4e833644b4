#pragma once

// The solver's expression shapes on widened singles, which the software type holds unevaluated
// and takes on its exact path where no step rounds (arithmetic/soft_terms.h), each beside the
// hardware's step by step evaluation in long double (the x87 type where it is one): rounded to a
// single, and as a value. Shared by the property test, the golden table's generator and its test,
// which know a shape by its place here.

#include <cmath>

#include "arithmetic/soft_terms.h"
#include "tests/unit/extended_operands.h"

namespace newton::test {

struct Shape {
    const char* name;
    float (*soft_single)(const float* v);
    SoftExtended (*soft_value)(const float* v);
    long double (*hardware)(const float* v);
};

using Hardware = long double;

const Shape SHAPES[] = {
    {"x * a", [](const float* v) { return (SoftSingle(v[0]) * v[1]).to_float(); },
     [](const float* v) -> SoftExtended { return SoftSingle(v[0]) * v[1]; },
     [](const float* v) { return Hardware{v[0]} * v[1]; }},
    {"x + a", [](const float* v) { return (SoftSingle(v[0]) + v[1]).to_float(); },
     [](const float* v) -> SoftExtended { return SoftSingle(v[0]) + v[1]; },
     [](const float* v) { return Hardware{v[0]} + v[1]; }},
    {"x - a", [](const float* v) { return (SoftSingle(v[0]) - v[1]).to_float(); },
     [](const float* v) -> SoftExtended { return SoftSingle(v[0]) - v[1]; },
     [](const float* v) { return Hardware{v[0]} - v[1]; }},
    {"x * a + b", [](const float* v) { return (SoftSingle(v[0]) * v[1] + v[2]).to_float(); },
     [](const float* v) -> SoftExtended { return SoftSingle(v[0]) * v[1] + v[2]; },
     [](const float* v) { return Hardware{v[0]} * v[1] + v[2]; }},
    {"x * a - b", [](const float* v) { return (SoftSingle(v[0]) * v[1] - v[2]).to_float(); },
     [](const float* v) -> SoftExtended { return SoftSingle(v[0]) * v[1] - v[2]; },
     [](const float* v) { return Hardware{v[0]} * v[1] - v[2]; }},
    {"x * a + y * b", [](const float* v) { return (SoftSingle(v[0]) * v[1] + SoftSingle(v[3]) * v[4]).to_float(); },
     [](const float* v) -> SoftExtended { return SoftSingle(v[0]) * v[1] + SoftSingle(v[3]) * v[4]; },
     [](const float* v) { return Hardware{v[0]} * v[1] + Hardware{v[3]} * v[4]; }},
    {"x * a - y * b", [](const float* v) { return (SoftSingle(v[0]) * v[1] - SoftSingle(v[3]) * v[4]).to_float(); },
     [](const float* v) -> SoftExtended { return SoftSingle(v[0]) * v[1] - SoftSingle(v[3]) * v[4]; },
     [](const float* v) { return Hardware{v[0]} * v[1] - Hardware{v[3]} * v[4]; }},
    {"(x * a + b) - y * c",
     [](const float* v) { return ((SoftSingle(v[0]) * v[1] + v[2]) - SoftSingle(v[3]) * v[4]).to_float(); },
     [](const float* v) -> SoftExtended { return (SoftSingle(v[0]) * v[1] + v[2]) - SoftSingle(v[3]) * v[4]; },
     [](const float* v) { return (Hardware{v[0]} * v[1] + v[2]) - Hardware{v[3]} * v[4]; }},
    {"(x * a + b) + y * c",
     [](const float* v) { return ((SoftSingle(v[0]) * v[1] + v[2]) + SoftSingle(v[3]) * v[4]).to_float(); },
     [](const float* v) -> SoftExtended { return (SoftSingle(v[0]) * v[1] + v[2]) + SoftSingle(v[3]) * v[4]; },
     [](const float* v) { return (Hardware{v[0]} * v[1] + v[2]) + Hardware{v[3]} * v[4]; }},
    {"(x * a - b) - c", [](const float* v) { return ((SoftSingle(v[0]) * v[1] - v[2]) - v[4]).to_float(); },
     [](const float* v) -> SoftExtended { return (SoftSingle(v[0]) * v[1] - v[2]) - v[4]; },
     [](const float* v) { return (Hardware{v[0]} * v[1] - v[2]) - v[4]; }},
    {"(x * a + y * b) / c",
     [](const float* v) { return ((SoftSingle(v[0]) * v[1] + SoftSingle(v[3]) * v[4]) / v[2]).to_float(); },
     [](const float* v) { return (SoftSingle(v[0]) * v[1] + SoftSingle(v[3]) * v[4]) / v[2]; },
     [](const float* v) { return (Hardware{v[0]} * v[1] + Hardware{v[3]} * v[4]) / v[2]; }},
};

// Operands for a shape: x and a any singles, the other terms mostly near one another's scale,
// so that the exact sums have from a few to some seventy bits and cross the double's 53 and the
// extended type's 64 either way.
inline void chain_operands(Operands& operands, float* v) {
    const auto near = [&operands](float of) {
        if (operands.pick(4) == 0 || !std::isnormal(of)) {
            return operands.single();
        }
        const int offset = static_cast<int>(operands.pick(90)) - 60;
        const float sign = operands.pick(2) == 0 ? 1.0F : -1.0F;
        const auto fraction = static_cast<float>(operands.pick(1U << 24U));
        return sign * std::ldexp(fraction, std::ilogb(of) + offset - 23);
    };
    v[0] = operands.single();
    v[1] = operands.single();
    v[2] = near(v[0] * v[1]);
    v[3] = near(v[0]);
    v[4] = near(v[1]);
}

}  // namespace newton::test
