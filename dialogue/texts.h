#pragma once

// The dialogue's own words, held in Windows-1251, one byte per character.

#include "console/cp1251.h"
#include "solver/solver_state.h"

namespace newton::texts {

inline constexpr Cp1251Text BANNER{u8"Программа демонстрирует решение алгебраического уравнения методом Ньютона"};
inline constexpr Cp1251Text DEGREE_PROMPT{u8"Задайте порядок уравнения: "};
inline constexpr Cp1251Text COEFFICIENTS_PROMPT{u8"Задайте коэффициенты полинома через пробел:"};
inline constexpr Cp1251Text ORDER_HINT{u8"от a0 при X в N-ой степени до aN свободный член"};
inline constexpr char INPUT_MARKER[] = "a()= ";
inline constexpr Cp1251Text ROOTS_HEADING{u8"Корни полинома: "};
inline constexpr Cp1251Text TOTAL_LABEL{u8"Общее число итераций: "};
inline constexpr Cp1251Text FINAL_PROMPT{u8"Нажмите любую клавишу"};

// Follows, after a blank, the line of a root that the polynomial as typed does not confirm.
inline constexpr Cp1251Text NOT_ACCURATE{u8"(точность не достигнута)"};

// Refusals of typed input, written to standard error; a quoted token, a coefficient's name or a
// number follows where the text ends in a blank.
inline constexpr Cp1251Text DEGREE_NOT_INTEGER{u8"Ошибка: порядок уравнения должен быть целым числом, а введено: "};
inline constexpr Cp1251Text DEGREE_TOO_LARGE{u8"Ошибка: порядок уравнения не может быть больше 9, а введено: "};
static_assert(MAX_DEGREE == 9, "DEGREE_TOO_LARGE names the largest degree");
inline constexpr Cp1251Text DEGREE_TOO_SMALL{u8"Ошибка: порядок уравнения вне диапазона целых чисел, введено: "};
inline constexpr Cp1251Text DEGREE_MISSING{u8"Ошибка: ввод закончился, а порядок уравнения не задан"};
inline constexpr Cp1251Text COEFFICIENT{u8"Ошибка: коэффициент "};
inline constexpr Cp1251Text NOT_A_NUMBER{u8" должен быть действительным числом, а введено: "};
inline constexpr Cp1251Text OUT_OF_RANGE{u8" вне диапазона чисел одинарной точности, введено: "};
inline constexpr Cp1251Text MISSING{u8" не задан: ввод закончился"};
// Follows a refused coefficient that is a number once its commas are points; the number follows.
inline constexpr Cp1251Text DECIMAL_POINT_HINT{u8"; дробная часть отделяется точкой: "};
inline constexpr Cp1251Text TEXT_AFTER_LAST{u8" последний, а после него в строке введено: "};
inline constexpr Cp1251Text LEADING_ZERO{
    u8"Ошибка: старший коэффициент a0 равен нулю, и степень многочлена ниже введённого порядка "};
inline constexpr Cp1251Text TOKEN_TOO_LONG{u8"Ошибка: запись числа длиннее допустимых "};
inline constexpr Cp1251Text CHARACTERS{u8" знаков"};
inline constexpr Cp1251Text READ_FAILED{u8"Ошибка: не удалось прочитать ввод"};
// Where the report could not be written; ": " and the system's reason follow where it is known.
inline constexpr Cp1251Text OUTPUT_FAILED{u8"ошибка вывода"};

static_assert(BANNER.length == 73 && DEGREE_PROMPT.length == 27 && COEFFICIENTS_PROMPT.length == 43 &&
              ORDER_HINT.length == 47 && sizeof INPUT_MARKER - 1 == 5 && ROOTS_HEADING.length == 16 &&
              TOTAL_LABEL.length == 22 && FINAL_PROMPT.length == 21);

}  // namespace newton::texts
