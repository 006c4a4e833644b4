// A locale name from the fuzzer's bytes, in process: the character set taken from it and the
// converter chosen for it never crash; the character set carries no modifier or iconv suffix;
// where a converter is chosen it converts every text, and the UTF-8 written without one is
// never empty.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/cp1251_utf8.h"
#include "console/text_encoding_posix.h"
#include "dialogue/texts.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "locale name fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string name(bytes, strnlen(bytes, size));
    const std::string charset = newton::locale_charset(name.c_str());
    require(newton::charset_of_locale_name(name).find_first_of("@/") == std::string::npos,
            "modifier or suffix kept in the character set");
    const iconv_t converter = newton::open_text_converter(charset);
    char output[newton::CONVERTED_TEXT_SIZE];
    for (const char* text : {newton::texts::BANNER.c_str(), newton::texts::ORDER_HINT.c_str(),
                             newton::texts::NOT_ACCURATE.c_str(), newton::texts::READ_FAILED.c_str()}) {
        if (newton::is_open(converter)) {
            require(newton::convert_text(converter, text, output, sizeof output).has_value(),
                    "a chosen converter failed on a text");
        }
        require(newton::cp1251_to_utf8(text, output, sizeof output) > std::strlen(text), "UTF-8 text lost");
    }
    if (newton::is_open(converter)) {
        iconv_close(converter);
    }
    return 0;
}
