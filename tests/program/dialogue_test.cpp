// The built program end to end: typed input on a pipe, the whole of standard output, standard
// error and the exit status compared.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/case_names.h"
#include "tests/program/program_runner.h"
#include "tests/program/recorded_cases.h"

namespace {

const std::string CASES = NEWTON_ROOTS_CASES;

const std::string BANNER = "Программа демонстрирует решение алгебраического уравнения методом Ньютона\n";
const std::string DEGREE_PROMPT = "Задайте порядок уравнения: ";
const std::string COEFFICIENT_PROMPTS =
    "Задайте коэффициенты полинома через пробел:\n"
    "от a0 при X в N-ой степени до aN свободный член\n"
    "a()= ";
const std::string FINAL_PROMPT = "Нажмите любую клавишу";
// As Windows editors start a UTF-8 file.
const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

class RecordedDialogue : public testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedDialogue, PrintsExactlyTheRecordedOutput) {
    const RecordedCase& c = GetParam();
    const ProgramRun run = run_program({.input = read_file(CASES + "/" + c.name + ".in")});
    EXPECT_EQ(run.out, read_file(CASES + "/" + c.name + ".out"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status);
}

// Started with the floating-point environment at its most hostile (every unit rounding downward,
// flush-to-zero and denormals-are-zero): the program pins it and prints the same.
TEST_P(RecordedDialogue, TheSameFromAHostileFloatingPointEnvironment) {
    const RecordedCase& c = GetParam();
    const ProgramRun run =
        run_program({.input = read_file(CASES + "/" + c.name + ".in"),
                     .environment = {"LC_ALL=C.UTF-8", "LD_PRELOAD=" NEWTON_ROOTS_HOSTILE_FP_PRELOAD}});
    EXPECT_EQ(run.out, read_file(CASES + "/" + c.name + ".out"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordedDialogue, testing::ValuesIn(recorded_cases(CASES)), newton_tests::CaseName());

struct RefusedCase {
    const char* name;
    std::string input;
    bool degree_read;  // whether the coefficient prompts were reached
    std::string message;
};

class RefusedInput : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedInput, ExplainsOnStandardErrorAndComputesNothing) {
    const RefusedCase& c = GetParam();
    const ProgramRun run = run_program({.input = c.input});
    EXPECT_EQ(run.out, BANNER + DEGREE_PROMPT + (c.degree_read ? COEFFICIENT_PROMPTS : "") + FINAL_PROMPT);
    EXPECT_EQ(run.err, c.message + "\n");
    EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedInput,
    testing::Values(
        RefusedCase{"DegreeNotANumber", "abc\n", false,
                    "Ошибка: порядок уравнения должен быть целым числом, а введено: \"abc\""},
        RefusedCase{"DegreeNotWhole", "2.5\n1 2 3\n", false,
                    "Ошибка: порядок уравнения должен быть целым числом, а введено: \"2.5\""},
        RefusedCase{"DegreeBeyondInt32", "99999999999\n", false,
                    "Ошибка: порядок уравнения не может быть больше 9, а введено: \"99999999999\""},
        RefusedCase{"DegreeBelowInt32", "-99999999999\n", false,
                    "Ошибка: порядок уравнения вне диапазона целых чисел, введено: \"-99999999999\""},
        // Refused as soon as it is read: the coefficients are never asked for.
        RefusedCase{"DegreeAboveNine", "10\n1 2 3 4 5 6 7 8 9 10 11\n", false,
                    "Ошибка: порядок уравнения не может быть больше 9, а введено: \"10\""},
        RefusedCase{"NoInputAtAll", "", false, "Ошибка: ввод закончился, а порядок уравнения не задан"},
        RefusedCase{"OnlyBlanks", " \n\t\n", false, "Ошибка: ввод закончился, а порядок уравнения не задан"},
        // A decimal comma gets the number written with a point as a hint, where that is a number.
        RefusedCase{"DecimalComma", "2\n1 1,5 2\n", true,
                    "Ошибка: коэффициент a1 должен быть действительным числом, а введено: \"1,5\"; "
                    "дробная часть отделяется точкой: 1.5"},
        RefusedCase{"DecimalCommaWithExponent", "1\n-,25E-3 1\n", true,
                    "Ошибка: коэффициент a0 должен быть действительным числом, а введено: \"-,25E-3\"; "
                    "дробная часть отделяется точкой: -.25E-3"},
        // A pasted Unicode minus is shown and named, with the sign to type instead.
        RefusedCase{"UnicodeMinusNamed", "2\n−3 1 1\n", true,
                    "Ошибка: коэффициент a0 должен быть действительным числом, а введено: "
                    "\"−3\" (знак минус U+2212: наберите -)"},
        RefusedCase{"CommasThatMakeNoNumber", "2\n1 1,5,0 2\n", true,
                    "Ошибка: коэффициент a1 должен быть действительным числом, а введено: \"1,5,0\""},
        RefusedCase{"CommaAlone", "1\n, 1\n", true,
                    "Ошибка: коэффициент a0 должен быть действительным числом, а введено: \",\""},
        RefusedCase{"CommaAndLetter", "1\n1 2,5x\n", true,
                    "Ошибка: коэффициент a1 должен быть действительным числом, а введено: \"2,5x\""},
        RefusedCase{"CommaInALongToken", "1\n1 1," + std::string(45, '5') + "\n", true,
                    "Ошибка: коэффициент a1 должен быть действительным числом, а введено: \"1," + std::string(38, '5') +
                        "...\""},
        RefusedCase{"TrailingLetter", "2\n1 2x 2\n", true,
                    "Ошибка: коэффициент a1 должен быть действительным числом, а введено: \"2x\""},
        RefusedCase{"Hexadecimal", "1\n0x10 1\n", true,
                    "Ошибка: коэффициент a0 должен быть действительным числом, а введено: \"0x10\""},
        RefusedCase{"NotANumberWord", "1\n1 nan\n", true,
                    "Ошибка: коэффициент a1 должен быть действительным числом, а введено: \"nan\""},
        RefusedCase{"Infinity", "1\ninf 1\n", true,
                    "Ошибка: коэффициент a0 должен быть действительным числом, а введено: \"inf\""},
        RefusedCase{"BeyondSingleRange", "2\n1 1e39 1\n", true,
                    "Ошибка: коэффициент a1 вне диапазона чисел одинарной точности, введено: \"1e39\""},
        // The polynomial's degree would be below the one typed.
        RefusedCase{"LeadingZero", "2\n0 1 2\n", true,
                    "Ошибка: старший коэффициент a0 равен нулю, и степень многочлена ниже введённого порядка 2"},
        RefusedCase{"LeadingCoefficientRoundsToZero", "1\n1e-50 1\n", true,
                    "Ошибка: старший коэффициент a0 равен нулю, и степень многочлена ниже введённого порядка 1"},
        // Text after the last coefficient on its line: one number too many, or the wrong degree.
        RefusedCase{"OneNumberTooMany", "2\n1 -6 11 -6\n", true,
                    "Ошибка: коэффициент a2 последний, а после него в строке введено: \"-6\""},
        RefusedCase{"WordAfterTheLastCoefficient", "2\n1 -3 2 abc\n", true,
                    "Ошибка: коэффициент a2 последний, а после него в строке введено: \"abc\""},
        RefusedCase{"TextAfterCoefficientsOverLines", "2\n1\n-3\n2 \t\rx", true,
                    "Ошибка: коэффициент a2 последний, а после него в строке введено: \"x\""},
        RefusedCase{"TwoNumbersForDegreeZero", "0\n5 6\n", true,
                    "Ошибка: коэффициент a0 последний, а после него в строке введено: \"6\""},
        // Only a byte order mark that the input starts with is passed over.
        RefusedCase{"ByteOrderMarkAfterABlank", " " + BYTE_ORDER_MARK + "2\n1 -3 2\n", false,
                    "Ошибка: порядок уравнения должен быть целым числом, а введено: \"\\xef\\xbb\\xbf2\""},
        RefusedCase{"OnlyAByteOrderMark", BYTE_ORDER_MARK, false,
                    "Ошибка: ввод закончился, а порядок уравнения не задан"},
        RefusedCase{"EndsBeforeTheLastCoefficient", "3\n1 2 3", true,
                    "Ошибка: коэффициент a3 не задан: ввод закончился"},
        // Control bytes never reach the terminal: they are shown escaped, a backslash doubled, a letter
        // of the locale's UTF-8 as it is, and a long token cut short.
        RefusedCase{"ControlBytesEscaped", std::string("2\n1 \x1b[2J\\\x01\xd0\xb0\0 1\n", 16), true,
                    "Ошибка: коэффициент a1 должен быть действительным числом, а введено: "
                    "\"\\x1b[2J\\\\\\x01а\\x00\""},
        RefusedCase{
            "LongTokenCut", "1\n1 " + std::string(50, '7') + "x\n", true,
            "Ошибка: коэффициент a1 должен быть действительным числом, а введено: \"" + std::string(40, '7') + "...\""},
        RefusedCase{"TokenBeyondTheLengthLimit", "1\n1 " + std::string(std::size_t{10} * 1024 * 1024, '1') + "\n", true,
                    "Ошибка: запись числа длиннее допустимых 4096 знаков"}),
    newton_tests::CaseName());

TEST(Dialogue, ZeroOrNegativeDegreeHasNoRoots) {
    for (const std::string input : {"0\n5\n", "-3\n"}) {
        const ProgramRun run = run_program({.input = input});
        EXPECT_EQ(run.out, BANNER + DEGREE_PROMPT + COEFFICIENT_PROMPTS +
                               "\nКорни полинома: \nОбщее число итераций: 0\n" + FINAL_PROMPT);
        EXPECT_EQ(run.status, 0);
    }
}

TEST(Dialogue, ZeroDerivativeAtTheStartPointStillGivesEveryRoot) {
    // p'(1 + i) = 0 for X^3 - 3X^2 + 6X + 5.
    const ProgramRun run = run_program({.input = "3\n1 -3 6 5\n"});
    EXPECT_NE(run.out.find("x1=-0.609695 0i\nx2=1.80485 -2.22336i\nx3=1.80485 2.22336i\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.status, 0);
}

TEST(Dialogue, ValuesBeyondTheSingleRangeNeverPrintNanOrInf) {
    for (const std::string input : {"2\n1 3e38 -3e38\n", "3\n3e38 3e38 3e38 3e38\n", "9\n1e-30 0 0 0 0 0 0 0 0 3e38\n",
                                    "4\n1e-45 1 1e-45 3e38 -3e38\n", "2\n3.4028235e38 -3.4028235e38 3.4028235e38\n"}) {
        const ProgramRun run = run_program({.input = input});
        EXPECT_EQ(run.out.find("nan"), std::string::npos) << input << run.out;
        EXPECT_EQ(run.out.find("inf"), std::string::npos) << input << run.out;
        EXPECT_TRUE(run.status == 0 || run.status == 2) << input;
    }
}

// Status 3, and one line on standard error with the system's reason: never a silent end.
TEST(Dialogue, UnwritableOutputIsAFailureNotASuccess) {
    struct UnwritableCase {
        const char* what;
        ProgramSetup setup;
        const char* said;
    };
    const std::string polynomial = "2\n1 -3 2\n";
    const UnwritableCase cases[] = {
        {"a full disk", {.input = polynomial, .output_path = "/dev/full"}, "ошибка вывода: No space left on device\n"},
        {"no standard output", {.input = polynomial, .close_output = true}, "ошибка вывода: Bad file descriptor\n"},
        {"the companion, a full disk",
         {.program = NEWTON_ROOTS_EXPLAIN_PROGRAM, .input = polynomial, .output_path = "/dev/full"},
         "ошибка вывода: No space left on device\n"},
        {"the companion's version, a full disk",
         {.program = NEWTON_ROOTS_EXPLAIN_PROGRAM, .arguments = {"--version"}, .output_path = "/dev/full"},
         "ошибка вывода: No space left on device\n"},
        {"the companion's refusal, no standard output",
         {.program = NEWTON_ROOTS_EXPLAIN_PROGRAM, .arguments = {"--bad"}, .close_output = true},
         nullptr},
    };
    for (const UnwritableCase& c : cases) {
        const ProgramRun run = run_program(c.setup);
        EXPECT_FALSE(run.timed_out) << c.what;
        if (c.said == nullptr) {  // standard output was never written: the refusal stands alone
            EXPECT_EQ(run.status, 1) << c.what;
            EXPECT_EQ(run.err.find("ошибка вывода"), std::string::npos) << c.what << run.err;
        } else {
            EXPECT_EQ(run.status, 3) << c.what;
            EXPECT_EQ(run.err, c.said) << c.what;
        }
    }
}

// A file size limit (`ulimit -f`) is an output failure as a full disk is, not a death by SIGXFSZ:
// the file holds what fitted, up to the limit.
TEST(Dialogue, FileSizeLimitIsAnOutputFailure) {
    const std::string path = testing::TempDir() + "newton-roots-limited-" + std::to_string(getpid()) + ".txt";
    struct LimitCase {
        std::string program;
        std::string input;
        long long limit;
    };
    for (const LimitCase& c :
         {LimitCase{NEWTON_ROOTS_PROGRAM, "2\n1 -3 2\n", 0}, LimitCase{NEWTON_ROOTS_PROGRAM, "2\n1 -3 2\n", 100},
          LimitCase{NEWTON_ROOTS_EXPLAIN_PROGRAM, "9\n1 0 0 0 0 0 0 0 0 -1\n", 1024}}) {
        std::ofstream(path, std::ios::trunc).close();  // empty, as the shell's > leaves it
        const ProgramRun limited =
            run_program({.program = c.program, .input = c.input, .output_path = path, .file_size_limit = c.limit});
        EXPECT_EQ(limited.status, 3) << c.program << " " << c.limit;
        EXPECT_EQ(limited.signal, 0) << c.program << " " << c.limit;
        EXPECT_EQ(limited.err, "ошибка вывода: File too large\n") << c.program << " " << c.limit;
        const std::string whole = run_program({.program = c.program, .input = c.input}).out;
        ASSERT_GT(whole.size(), static_cast<std::size_t>(c.limit));
        EXPECT_EQ(read_file(path), whole.substr(0, static_cast<std::size_t>(c.limit))) << c.program;
    }
    std::remove(path.c_str());
}

TEST(Dialogue, InputMayEndInsideTheLastNumber) {
    const ProgramRun run = run_program({.input = "2\n1 -3 2"});
    EXPECT_NE(run.out.find("x1=2 0i\nx2=1 0i\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 0);
}

TEST(Dialogue, BlanksAfterTheLastCoefficientAndAByteOrderMarkAreTaken) {
    for (const std::string& input :
         std::initializer_list<std::string>{"2\n1 -3 2 \t\r\n", "2\n1 -3 2\r\n9 9 9\n", "2 1 -3\n2\nabc\n",
                                            BYTE_ORDER_MARK + "2\n1 -3 2\n", BYTE_ORDER_MARK + "\r\n2\r\n1 -3 2\r\n"}) {
        const ProgramRun run = run_program({.input = input});
        EXPECT_NE(run.out.find("x1=2 0i\nx2=1 0i\n"), std::string::npos) << input << run.err;
        EXPECT_EQ(run.status, 0) << input;
    }
}

TEST(Dialogue, UnreadableInputIsRefused) {
    const std::string message = "Ошибка: не удалось прочитать ввод\n";
    const ProgramRun directory = run_program({.input_path = "/"});
    EXPECT_EQ(directory.err, message);
    EXPECT_EQ(directory.status, 1);
    const ProgramRun closed = run_program({.close_input = true});
    EXPECT_EQ(closed.err, message);
    EXPECT_EQ(closed.status, 1);
}

struct ReportCase {
    const char* name;
    std::string input;
    std::string report;  // the root lines and the total
    int status;
};

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, GivesEveryRootOrMarksTheLines) {
    const ReportCase& c = GetParam();
    const ProgramRun run = run_program({.input = c.input});
    EXPECT_EQ(run.out, BANNER + DEGREE_PROMPT + COEFFICIENT_PROMPTS + "\nКорни полинома: \n" + c.report + FINAL_PROMPT);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status);
}

const std::string NOT_ACCURATE = " (точность не достигнута)";

INSTANTIATE_TEST_SUITE_P(
    Table, Report,
    testing::Values(
        // A real root found with an imaginary part just above the squared tolerance is taken as
        // real, so the other real root is found too.
        ReportCase{"RootsZeroAndMinusOneFifth", "2\n1 0.2 0\n",
                   "x1=-0.2 0i\nx2=-6.25278e-13 0i\nОбщее число итераций: 8\n", 0},
        ReportCase{"CloseRoots", "2\n1 -2.5 1.56\n", "x1=1.3 0i\nx2=1.2 0i\nОбщее число итераций: 10\n", 0},
        ReportCase{"NegativeRoots", "2\n1 5 6.09\n", "x1=-2.9 0i\nx2=-2.1 0i\nОбщее число итераций: 7\n", 0},
        ReportCase{"CubicWithCloseRoots", "3\n1 5.4 8.09 2.436\n",
                   "x1=-2.9 0i\nx2=-2.1 0i\nx3=-0.4 0i\nОбщее число итераций: 13\n", 0},
        // Coefficients whose |p'|^2 leaves the single range: the working copy is scaled, the verdict
        // judges the roots against the coefficients as typed.
        ReportCase{"LargeLinear", "1\n2e19 -4e19\n", "x1=2 0i\nОбщее число итераций: 1\n", 0},
        ReportCase{"LargeQuadratic", "2\n9e18 -2.7e19 1.8e19\n", "x1=2 0i\nx2=1 0i\nОбщее число итераций: 7\n", 0},
        ReportCase{"TinyQuadratic", "2\n1e-30 -3e-30 2e-30\n", "x1=2 0i\nx2=1 0i\nОбщее число итераций: 7\n", 0},
        // Two roots near -0.0002: the search ends between them and both lines stand for the nearer one.
        // Each line alone is a root; together they lose the other, so every line is marked.
        ReportCase{"LostRootMarksEveryLine", "2\n1 0.000382660528 3.62284236e-08\n",
                   "x1=-0.000171867 1.01072e-09i" + NOT_ACCURATE + "\nx2=-0.000171867 -1.01072e-09i" + NOT_ACCURATE +
                       "\nОбщее число итераций: 18\n",
                   2}),
    newton_tests::CaseName());

}  // namespace
