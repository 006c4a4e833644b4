// The texts reach the terminal in the encoding its locale names; numbers keep their decimal
// point whatever the locale says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_names.h"
#include "tests/program/program_runner.h"

namespace {

const std::string CASES = NEWTON_ROOTS_CASES;
const std::string LOCALES = "LOCPATH=" NEWTON_ROOTS_TEST_LOCALES;
// iconv with no converter at all, as without the C library's converter modules.
const std::string NO_CONVERTERS = "LD_PRELOAD=" NEWTON_ROOTS_NO_CONVERTER_PRELOAD;

struct LocaleCase {
    const char* name;
    std::vector<std::string> environment;
    const char* encoding;
};

class TerminalEncoding : public testing::TestWithParam<LocaleCase> {};

TEST_P(TerminalEncoding, TextsInTheLocalesCharacterSet) {
    const LocaleCase& c = GetParam();
    // One prints decimals; the other types exponent notation.
    for (const std::string name : {"x9_minus_1", "exponent_notation_x2_minus_2_5x_plus_1"}) {
        const ProgramRun run =
            run_program({.input = read_file(CASES + "/" + name + ".in"), .environment = c.environment});
        EXPECT_EQ(run.out, convert_from_utf8(read_file(CASES + "/" + name + ".out"), c.encoding)) << "case " << name;
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.signal, 0);
    }
    const ProgramRun refused = run_program({.input = "1\n1,5 1\n", .environment = c.environment});
    EXPECT_EQ(refused.err,
              convert_from_utf8("Ошибка: коэффициент a0 должен быть действительным числом, а введено: \"1,5\"; "
                                "дробная часть отделяется точкой: 1.5\n",
                                c.encoding));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TerminalEncoding,
    testing::Values(LocaleCase{"RussianUtf8", {LOCALES, "LANG=ru_RU.UTF-8"}, "UTF-8"},
                    // LC_ALL brings LC_NUMERIC's decimal comma, which must leak into neither reading
                    // nor writing.
                    LocaleCase{"RussianUtf8WithDecimalComma", {LOCALES, "LC_ALL=ru_RU.UTF-8"}, "UTF-8"},
                    LocaleCase{"Koi8r", {LOCALES, "LANG=ru_RU.KOI8-R"}, "KOI8-R"},
                    LocaleCase{"Windows1251", {LOCALES, "LC_ALL=ru_RU.CP1251"}, "CP1251"},
                    LocaleCase{"CtypeBeforeLang", {LOCALES, "LC_CTYPE=ru_RU.KOI8-R", "LANG=ru_RU.UTF-8"}, "KOI8-R"},
                    LocaleCase{"AllBeforeCtype", {LOCALES, "LC_ALL=ru_RU.KOI8-R", "LC_CTYPE=ru_RU.UTF-8"}, "KOI8-R"},
                    // The C locale's ASCII cannot hold Cyrillic, nor can Latin-1: both get UTF-8.
                    LocaleCase{"CLocale", {LOCALES, "LANG=C"}, "UTF-8"},
                    LocaleCase{"PosixLocale", {LOCALES, "LC_ALL=POSIX"}, "UTF-8"},
                    LocaleCase{"NoLocaleAtAll", {}, "UTF-8"},
                    LocaleCase{"Latin1", {LOCALES, "LANG=en_US.ISO-8859-1"}, "UTF-8"},
                    // A locale that is not installed still names the terminal's character set.
                    LocaleCase{"Koi8rNotInstalled", {"LOCPATH=/nonexistent", "LANG=ru_RU.KOI8-R"}, "KOI8-R"},
                    // Only the character set counts of a name with iconv's suffixes or a modifier.
                    LocaleCase{"Latin1WithIgnore", {LOCALES, "LC_ALL=en_US.ISO-8859-1//IGNORE"}, "UTF-8"},
                    LocaleCase{"AsciiWithIgnore", {LOCALES, "LC_ALL=C.ASCII//IGNORE"}, "UTF-8"},
                    LocaleCase{"RussianLatin1WithIgnore", {LOCALES, "LC_ALL=ru_RU.ISO-8859-1//IGNORE"}, "UTF-8"},
                    LocaleCase{"Koi8rWithTranslit", {LOCALES, "LANG=ru_RU.KOI8-R//TRANSLIT"}, "KOI8-R"},
                    LocaleCase{"Koi8rWithModifier", {"LOCPATH=/nonexistent", "LANG=ru_RU.KOI8-R@euro"}, "KOI8-R"},
                    LocaleCase{"CharsetBehindModifier", {LOCALES, "LANG=ru_RU@euro.KOI8-R"}, "UTF-8"},
                    LocaleCase{"PathForCharset", {LOCALES, "LANG=ru_RU./tmp/KOI8-R"}, "UTF-8"},
                    LocaleCase{"UnknownCharset", {LOCALES, "LANG=ru_RU.NO-SUCH-CHARSET"}, "UTF-8"},
                    // Character sets in which ASCII is not itself get UTF-8 too.
                    LocaleCase{"Utf16", {LOCALES, "LANG=ru_RU.UTF-16"}, "UTF-8"},
                    LocaleCase{"Utf16be", {LOCALES, "LANG=ru_RU.UTF-16BE"}, "UTF-8"},
                    LocaleCase{"Ucs2", {LOCALES, "LANG=ru_RU.UCS-2"}, "UTF-8"},
                    LocaleCase{"Utf32", {LOCALES, "LANG=ru_RU.UTF-32"}, "UTF-8"},
                    LocaleCase{"Utf7", {LOCALES, "LANG=ru_RU.UTF-7"}, "UTF-8"},
                    LocaleCase{"Ebcdic", {LOCALES, "LANG=ru_RU.IBM1025"}, "UTF-8"},
                    // Without converters the program writes UTF-8 by itself, whatever the locale.
                    LocaleCase{"Utf8WithoutConverters", {NO_CONVERTERS, LOCALES, "LANG=ru_RU.UTF-8"}, "UTF-8"},
                    LocaleCase{"Koi8rWithoutConverters", {NO_CONVERTERS, LOCALES, "LANG=ru_RU.KOI8-R"}, "UTF-8"},
                    LocaleCase{"CLocaleWithoutConverters", {NO_CONVERTERS, "LANG=C"}, "UTF-8"}),
    newton_tests::CaseName());

// A refused number typed in the locale's own character set is repeated as typed where the
// message is in that set too, and in hex where the texts fall back to UTF-8 or the set is ASCII.
TEST(TypedTextEcho, AsTypedWhereTheLocalesCharacterSetShowsIt) {
    struct EchoCase {
        const char* name;
        std::vector<std::string> environment;
        const char* encoding;  // of the texts
        std::string typed;
        std::string shown;
    };
    const EchoCase cases[] = {
        {"RussianUtf8", {LOCALES, "LANG=ru_RU.UTF-8"}, "UTF-8", "а", "а"},
        {"Koi8r", {LOCALES, "LANG=ru_RU.KOI8-R"}, "KOI8-R", "\xc1", "\xc1"},
        {"Windows1251", {LOCALES, "LANG=ru_RU.CP1251"}, "CP1251", "\xe0", "\xe0"},
        {"CLocale", {LOCALES, "LANG=C"}, "UTF-8", "а", "\\xd0\\xb0"},
        {"Latin1", {LOCALES, "LANG=en_US.ISO-8859-1"}, "UTF-8", "\xe9", "\\xe9"},
        {"Koi8rWithoutConverters", {NO_CONVERTERS, LOCALES, "LANG=ru_RU.KOI8-R"}, "UTF-8", "\xc1", "\\xc1"},
    };
    for (const EchoCase& c : cases) {
        const ProgramRun run = run_program({.input = "1\n" + c.typed + " 1\n", .environment = c.environment});
        EXPECT_EQ(run.err, convert_from_utf8("Ошибка: коэффициент a0 должен быть действительным числом, а введено: \"",
                                             c.encoding) +
                               c.shown + "\"\n")
            << c.name;
    }
}

struct ModuleCase {
    const char* name;
    std::string locale;
    bool loads_module;  // whether iconv's module for Windows-1251 is loaded
};

class ConverterModule : public testing::TestWithParam<ModuleCase> {};

// The dynamic loader names every file it opens (LD_DEBUG=files): under UTF-8 and the C locale the
// start opens no converter, so no module of iconv's.
TEST_P(ConverterModule, LoadedOnlyWhereTheTerminalNeedsIt) {
    const ModuleCase& c = GetParam();
    const ProgramRun run = run_program(
        {.input = read_file(CASES + "/x9_minus_1.in"), .environment = {LOCALES, c.locale, "LD_DEBUG=files"}});
    EXPECT_EQ(run.status, 0);
    if (run.err.find("file=") == std::string::npos) {
        GTEST_SKIP() << "this dynamic loader does not name the files it opens";
    }
    EXPECT_EQ(run.err.find("CP1251.so") != std::string::npos, c.loads_module) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Table, ConverterModule,
                         testing::Values(ModuleCase{"RussianUtf8", "LANG=ru_RU.UTF-8", false},
                                         ModuleCase{"CUtf8", "LANG=C.UTF-8", false},
                                         ModuleCase{"CLocale", "LANG=C", false},
                                         ModuleCase{"Koi8r", "LANG=ru_RU.KOI8-R", true},
                                         ModuleCase{"Cp866", "LANG=ru_RU.CP866", true}),
                         newton_tests::CaseName());

}  // namespace
