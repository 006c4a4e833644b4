#pragma once

// Emscripten 3.1.6's C++ library predates std::bit_cast, which its compiler (clang 14) already
// has as a builtin. The browser edition's build includes this header ahead of every source, so
// the code keeps the standard spelling; a library that has std::bit_cast leaves this empty.

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {  // NOLINT(cert-dcl58-cpp): the missing standard name, with the standard's contract

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
    [[nodiscard]] constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
