/*
 * Holds the words of the command line's refusals and of its help as compile-time constants. A
 * refusal text that ends in a blank is the front part of a message, with the argument or a figure
 * to follow. Numbers are typed into the literals by hand, and the static assertions compare limits
 * and defaults with the same numbers, so changing one of those constants stops the build until its
 * text is looked at. The assertions cannot read the literals: a text edited alone goes unnoticed.
 */
#pragma once

// The companion's command-line texts, in Windows-1251 like its other words.

#include "console/cp1251.h"
#include "dialogue/dialogue.h"
#include "explain/options.h"
#include "explain/work_budget.h"

namespace newton::explain::texts {

inline constexpr Cp1251Text PROGRAM_PREFIX{u8"newton-roots-explain: "};
inline constexpr Cp1251Text UNKNOWN_OPTION{u8"неизвестный параметр "};
inline constexpr Cp1251Text AMBIGUOUS_OPTION{u8"параметр неоднозначен "};
inline constexpr Cp1251Text VALUE_MISSING{u8"у параметра нет значения "};
inline constexpr Cp1251Text VALUE_NOT_TAKEN{u8"параметр не принимает значения "};
inline constexpr Cp1251Text EXTRA_ARGUMENT{u8"лишний аргумент (многочлен читается со стандартного ввода) "};
// The comma separates RE from IM: 1,5 has the form of the point 1 + 5i, not of one and a half,
// hence the mention of the decimal point.
inline constexpr Cp1251Text BAD_START{u8"--start: нужно RE или RE,IM, числа с десятичной точкой, а не "};
inline constexpr Cp1251Text BAD_WINDOW{u8"--window: нужно R или RE,IM,R, R > 0, числа с десятичной точкой, а не "};
// Around 1, IEEE singles lie about 1.2e-7 apart; 41 columns over a half width of 1e-6 are 2e-6 /
// 40 = 5e-8 apart, so neighbours would round to the same number.
inline constexpr Cp1251Text WINDOW_TOO_NARROW{
    u8"--window: в таком окне соседние точки карты и картины - одно и то же число одинарной точности "};
// The half width belongs to the shorter side, so a finite window can still overflow: at 4000x2 the
// longer side's is 3999 times as large.
inline constexpr Cp1251Text WINDOW_BEYOND_RANGE{
    u8"--window: длинная сторона картины, шире окна, выходит за диапазон одинарной точности "};
inline constexpr Cp1251Text BAD_SIZE{u8"--size: нужно CxR, C от 3 до 65, R от 3 до 99, а не "};
inline constexpr Cp1251Text BAD_MAP_STEPS{u8"--map-steps: нужно целое от 1 до 10000, а не "};
inline constexpr Cp1251Text BAD_COURSE_STEPS{u8"--course-steps: нужно целое от 0 до 5000, а не "};
inline constexpr Cp1251Text BAD_PICTURE_SIZE{u8"--picture-size: нужно WxH, W и H от 2 до 4000, а не "};
// Zero is how CompanionOptions stores one thread a processor, so the range named to the user
// begins at 1.
inline constexpr Cp1251Text BAD_THREADS{u8"--threads: нужно целое от 1 до 256, а не "};
// The ranges above are the options' own, written out in the texts.
static_assert(LEAST_MAP_SIZE == 3 && MAX_MAP_COLUMNS == 65 && MAX_MAP_ROWS == 99, "BAD_SIZE names the limits");
static_assert(LEAST_MAP_STEP_CAP == 1 && MAX_MAP_STEP_CAP == 10000, "BAD_MAP_STEPS names the limits");
static_assert(LEAST_STEPS_AT_EACH_END == 0 && MAX_STEPS_AT_EACH_END == 5000, "BAD_COURSE_STEPS names the limits");
static_assert(LEAST_PICTURE_SIZE == 2 && MAX_PICTURE_SIZE == 4000, "BAD_PICTURE_SIZE names the limits");
static_assert(MAX_THREADS == 256, "BAD_THREADS names the limit");
inline constexpr Cp1251Text PICTURE_UNAVAILABLE{u8"--picture недоступен: программа собрана без libpng "};
inline constexpr Cp1251Text WORK_BEYOND_BUDGET{u8"карте и картине нужно больше 800000000 итераций "};
static_assert(WORK_BUDGET == 800000000, "WORK_BEYOND_BUDGET names the budget");
// This text and the next two are read with figures between them: 640861 points at 2000 steps make
// a total of 1281722000.
inline constexpr Cp1251Text WORK_CELLS{u8"  точек "};
inline constexpr Cp1251Text WORK_STEPS{u8" (карта и картина) по "};
inline constexpr Cp1251Text WORK_TOTAL{u8" итераций: всего "};
inline constexpr Cp1251Text WORK_LOWER_SIZE{u8"  уменьшите --picture-size (до "};
// Opens a bracket that no text here closes, so the closing one has to follow the figure.
inline constexpr Cp1251Text WORK_LOWER_STEPS{u8") или --map-steps (до "};
inline constexpr Cp1251Text SEE_HELP{u8"Подробнее: newton-roots-explain --help"};

// The usage, one line each.
inline constexpr Cp1251Text HELP_USAGE{u8"Использование: newton-roots-explain [ПАРАМЕТР]..."};
inline constexpr Cp1251Text HELP_WHAT_1{u8"Ведёт диалог newton-roots (многочлен читается со стандартного ввода),"};
inline constexpr Cp1251Text HELP_WHAT_2{u8"затем показывает ход каждого поиска, оценку каждого корня и карту"};
inline constexpr Cp1251Text HELP_WHAT_3{u8"бассейнов притяжения. Числа пишутся с десятичной точкой: 1.5."};
// Descriptions start after 24 columns; continuation lines carry as many blanks to stay aligned.
inline constexpr Cp1251Text HELP_START_1{u8"  --start=RE[,IM]       начальная точка поисков вместо 1 1i; отчёт над"};
inline constexpr Cp1251Text HELP_START_2{u8"                        итогом - расчёт из этой точки"};
inline constexpr Cp1251Text HELP_WINDOW_1{u8"  --window=[RE,IM,]R    окно карты: квадрат с центром RE IMi (по"};
inline constexpr Cp1251Text HELP_WINDOW_2{u8"                        умолчанию 0) и полушириной R; на картине R -"};
inline constexpr Cp1251Text HELP_WINDOW_3{u8"                        половина короткой стороны, длинная шире"};
inline constexpr Cp1251Text HELP_SIZE{u8"  --size=CxR            карта из C столбцов и R строк (41x21)"};
inline constexpr Cp1251Text HELP_MAP_STEPS{
    u8"  --map-steps=N         не более N итераций на точку карты (100, до 10000)"};
inline constexpr Cp1251Text HELP_COURSE_1{u8"  --course-steps=N      в длинном поиске показывать по N первых и"};
inline constexpr Cp1251Text HELP_COURSE_2{u8"                        последних итераций (5)"};
inline constexpr Cp1251Text HELP_PICTURE_1{u8"  --picture=FILE        записать картину бассейнов в файл PNG"};
inline constexpr Cp1251Text HELP_PICTURE_NONE{u8"                        (в этой сборке недоступно: нет libpng)"};
inline constexpr Cp1251Text HELP_PICTURE_SIZE{
    u8"  --picture-size=WxH    размер файла в точках (800x800, до 4000x4000), точки"};
// plan_picture falls back to the basins alone when no font and legend form fit, and works out
// needed_width and needed_height, the size to name.
inline constexpr Cp1251Text HELP_PICTURE_SIZE_2{
    u8"                        квадратные; оси и подписи внутри, а где не помещаются,"};
inline constexpr Cp1251Text HELP_PICTURE_SIZE_3{
    u8"                        только бассейны (сообщение назовёт нужный размер)"};
inline constexpr Cp1251Text HELP_THREADS_1{u8"  --threads=N           искать точки картины в N потоков (по умолчанию"};
inline constexpr Cp1251Text HELP_THREADS_2{u8"                        по числу процессоров, отданных программе)"};
inline constexpr Cp1251Text HELP_METHOD_1{
    u8"  --method-basins       карта и картина самого метода Ньютона: все поиски в"};
inline constexpr Cp1251Text HELP_METHOD_2{
    u8"                        расширенной точности, без округлений до одинарной;"};
inline constexpr Cp1251Text HELP_METHOD_3{u8"                        корень там, где поправка стала меньше допуска"};
// Up to 100 the budget does not apply: the largest map and picture, 6435 + 16000000 points, would
// come to 1600643500 at that cap.
inline constexpr Cp1251Text HELP_BUDGET_1{u8"При --map-steps до 100 годится любой размер карты и картины; при большем"};
inline constexpr Cp1251Text HELP_BUDGET_2{u8"N точек карты и картины, умноженных на N, - не больше 800000000"};
// 1248 comes from the default map and picture: 41 * 21 + 800 * 800 = 640861 points, and 800000000
// / 640861 is 1248 rounded down. Rework it by hand if any of these numbers changes.
inline constexpr Cp1251Text HELP_BUDGET_3{u8"(картина 800x800 - до 1248 итераций на точку). Картина, поискам которой"};
// A second limit, on the work the searches themselves need; it ends in status 3, where a refused
// option gives 1.
inline constexpr Cp1251Text HELP_BUDGET_4{u8"нужно больше работы, чем полминуты одного ядра (там, где точки далеко от"};
inline constexpr Cp1251Text HELP_BUDGET_5{u8"корней или у кратного корня), не строится: код выхода 3."};
static_assert(WORK_BUDGET == 800000000 && MAX_PICTURE_SIZE == 4000 && DEFAULT_MAP_STEP_CAP == 100,
              "the help names the budget and the largest picture");
// The defaults above are the options' own, written out in the help.
static_assert(START_POINT.re == 1 && START_POINT.im == 1, "HELP_START_1 names the start");
static_assert(DEFAULT_MAP_COLUMNS == 41 && DEFAULT_MAP_ROWS == 21, "HELP_SIZE names the default");
static_assert(DEFAULT_MAP_STEP_CAP == 100, "HELP_MAP_STEPS names the default");
static_assert(DEFAULT_STEPS_AT_EACH_END == 5, "HELP_COURSE_2 names the default");
static_assert(DEFAULT_PICTURE_SIZE == 800, "HELP_PICTURE_SIZE names the default");
inline constexpr Cp1251Text HELP_HELP{u8"  --help                эта справка"};
inline constexpr Cp1251Text HELP_VERSION{u8"  --version             версия программы"};
inline constexpr Cp1251Text HELP_STATUS{u8"Код выхода: 0 - все корни подтверждены, 1 - ввод или параметр отвергнут,"};
inline constexpr Cp1251Text HELP_STATUS_2{u8"2 - есть строка с пометкой о точности, 3 - вывод или картина не удались."};
// A changed exit status has to reach the two help lines above as well.
static_assert(EXIT_ROOTS_CONFIRMED == 0 && EXIT_INPUT_REFUSED == 1 && EXIT_ROOTS_UNCONFIRMED == 2 &&
                  EXIT_OUTPUT_FAILED == 3,
              "HELP_STATUS and HELP_STATUS_2 name the exit statuses");

}  // namespace newton::explain::texts
