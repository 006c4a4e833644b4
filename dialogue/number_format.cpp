#include "dialogue/number_format.h"

#include <charconv>
#include <version>
#if !defined(__cpp_lib_to_chars)
#include <cstdio>
#endif

namespace newton {

NumberText format_single(float value, int significant_digits) {
    NumberText number;
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(number.text, number.text + sizeof number.text, static_cast<double>(value),
                                      std::chars_format::general, significant_digits);
    number.length = static_cast<std::size_t>(result.ptr - number.text);
#else
    // A C++ library without the floating-point std::to_chars (emscripten's): the standard defines
    // that call as printf's %g with the precision in the C locale, the only locale there is there.
    const int length =
        std::snprintf(number.text, sizeof number.text, "%.*g", significant_digits, static_cast<double>(value));
    number.length = static_cast<std::size_t>(length);
#endif
    return number;
}

NumberText format_integer(std::int64_t value) {
    NumberText number;
    const auto result = std::to_chars(number.text, number.text + sizeof number.text, value);
    number.length = static_cast<std::size_t>(result.ptr - number.text);
    return number;
}

}  // namespace newton
