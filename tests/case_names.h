#pragma once

// A table's case is named by its `name` in test listings and failure messages instead of being
// dumped byte by byte, and a parameterised test takes its case's name.

#include <concepts>
#include <ostream>
#include <string>

namespace newton_tests {

template <typename Case>
concept NamedCase = requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string>;
};

template <NamedCase Case>
std::ostream& operator<<(std::ostream& stream, const Case& c) {
    return stream << c.name;
}

// The last argument of INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace newton_tests

// The tables live in each test file's unnamed namespace, where GoogleTest looks for the printer.
namespace {
using newton_tests::operator<<;
}  // namespace
