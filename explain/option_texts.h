#pragma once

// The companion's command-line texts, in Windows-1251 like its other words.

#include "console/cp1251.h"

namespace newton::explain::texts {

inline constexpr Cp1251Text PROGRAM_PREFIX{u8"newton-roots-explain: "};
inline constexpr Cp1251Text UNKNOWN_OPTION{u8"неизвестный параметр "};
inline constexpr Cp1251Text AMBIGUOUS_OPTION{u8"параметр неоднозначен "};
inline constexpr Cp1251Text VALUE_MISSING{u8"у параметра нет значения "};
inline constexpr Cp1251Text VALUE_NOT_TAKEN{u8"параметр не принимает значения "};
inline constexpr Cp1251Text EXTRA_ARGUMENT{u8"лишний аргумент (многочлен читается со стандартного ввода) "};
inline constexpr Cp1251Text BAD_START{u8"--start: нужно RE или RE,IM, числа с десятичной точкой, а не "};
inline constexpr Cp1251Text BAD_WINDOW{u8"--window: нужно R или RE,IM,R, R > 0, числа с десятичной точкой, а не "};
inline constexpr Cp1251Text BAD_SIZE{u8"--size: нужно CxR, C от 3 до 65, R от 3 до 99, а не "};
inline constexpr Cp1251Text BAD_MAP_STEPS{u8"--map-steps: нужно целое от 1 до 10000, а не "};
inline constexpr Cp1251Text BAD_COURSE_STEPS{u8"--course-steps: нужно целое от 0 до 5000, а не "};
inline constexpr Cp1251Text BAD_PICTURE_SIZE{u8"--picture-size: нужно WxH, W и H от 2 до 4000, а не "};
inline constexpr Cp1251Text BAD_THREADS{u8"--threads: нужно целое от 1 до 256, а не "};
inline constexpr Cp1251Text PICTURE_UNAVAILABLE{u8"--picture недоступен: программа собрана без libpng "};
inline constexpr Cp1251Text SEE_HELP{u8"Подробнее: newton-roots-explain --help"};

// The usage, one line each.
inline constexpr Cp1251Text HELP_USAGE{u8"Использование: newton-roots-explain [ПАРАМЕТР]..."};
inline constexpr Cp1251Text HELP_WHAT_1{u8"Ведёт диалог newton-roots (многочлен читается со стандартного ввода),"};
inline constexpr Cp1251Text HELP_WHAT_2{u8"затем показывает ход каждого поиска, оценку каждого корня и карту"};
inline constexpr Cp1251Text HELP_WHAT_3{u8"бассейнов притяжения. Числа пишутся с десятичной точкой: 1.5."};
inline constexpr Cp1251Text HELP_START_1{u8"  --start=RE[,IM]       начальная точка поисков вместо 1 1i; отчёт над"};
inline constexpr Cp1251Text HELP_START_2{u8"                        итогом - расчёт из этой точки"};
inline constexpr Cp1251Text HELP_WINDOW_1{u8"  --window=[RE,IM,]R    окно карты: квадрат с центром RE IMi (по"};
inline constexpr Cp1251Text HELP_WINDOW_2{u8"                        умолчанию 0) и полушириной R"};
inline constexpr Cp1251Text HELP_SIZE{u8"  --size=CxR            карта из C столбцов и R строк (41x21)"};
inline constexpr Cp1251Text HELP_MAP_STEPS{u8"  --map-steps=N         не более N итераций на точку карты (100)"};
inline constexpr Cp1251Text HELP_COURSE_1{u8"  --course-steps=N      в длинном поиске показывать по N первых и"};
inline constexpr Cp1251Text HELP_COURSE_2{u8"                        последних итераций (5)"};
inline constexpr Cp1251Text HELP_PICTURE_1{u8"  --picture=FILE        записать картину бассейнов в файл PNG"};
inline constexpr Cp1251Text HELP_PICTURE_NONE{u8"                        (в этой сборке недоступно: нет libpng)"};
inline constexpr Cp1251Text HELP_PICTURE_SIZE{u8"  --picture-size=WxH    её размер в точках (800x800)"};
inline constexpr Cp1251Text HELP_THREADS_1{u8"  --threads=N           искать точки картины в N потоков (по умолчанию"};
inline constexpr Cp1251Text HELP_THREADS_2{u8"                        столько, сколько их машина выполняет сразу)"};
inline constexpr Cp1251Text HELP_HELP{u8"  --help                эта справка"};
inline constexpr Cp1251Text HELP_VERSION{u8"  --version             версия программы"};
inline constexpr Cp1251Text HELP_STATUS{u8"Код выхода: 0 - все корни подтверждены, 1 - ввод или параметр отвергнут,"};
inline constexpr Cp1251Text HELP_STATUS_2{u8"2 - есть строка с отметкой о точности, 3 - вывод не удался."};

}  // namespace newton::explain::texts
