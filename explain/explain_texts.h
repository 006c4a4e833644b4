/*
 * Supplies the fixed Russian wording of the reports, as constants that the section writers join
 * with computed figures. Many sentences are cut where a figure goes in, so their pieces depend on
 * each other: blanks, brackets and punctuation come out right only in the order in which the
 * writers join them. Some texts also state a limit, a formula or a column layout that code
 * elsewhere computes or prints, and have to change together with it.
 */
#pragma once

// The companion's own words, held in Windows-1251 like the dialogue's. A text that ends in a blank
// is followed by a number or a name.

#include "console/cp1251.h"

namespace newton::explain::texts {

// Above the dialogue, where the searches start from a point the user chose.
inline constexpr Cp1251Text START_GIVEN_BEFORE{u8"(параметр --start: каждый поиск начинается из точки "};
inline constexpr Cp1251Text START_GIVEN_AFTER{
    u8" отчёт ниже - расчёт из неё, он может отличаться от отчёта newton-roots)"};

// The course of every search.
inline constexpr Cp1251Text COURSE_HEADING{u8"Ход поиска корней"};
// The method and its stopping rule, once above the searches; the figures are written in.
inline constexpr Cp1251Text COURSE_METHOD{
    u8"Шаг метода Ньютона: z(k+1) = z(k) - dz, поправка dz = p(z(k)) / p'(z(k)), где для"};
// write_method joins the pieces from COURSE_METHOD to COURSE_SPACING into one string and wraps it.
// A piece that goes on with a sentence brings its own leading blank, or the words at the joint
// would run together.
inline constexpr Cp1251Text COURSE_DERIVATIVE{
    u8" p(z) = a0 z^n + a1 z^(n-1) + ... + an производная p'(z) = n a0 z^(n-1) + (n-1) a1 z^(n-2)"};
inline constexpr Cp1251Text COURSE_HORNER{
    u8" + ... + a(n-1); p(z) и p'(z) считаются по схеме Горнера в одинарной точности."};
inline constexpr Cp1251Text COURSE_TOLERANCE{u8" Допуск "};
// Stands between INITIAL_TOLERANCE and its square. The square is printed with every digit of a
// single, because the search compares with that rounded single and not with the exact square.
inline constexpr Cp1251Text COURSE_TOLERANCE_SQUARED{
    u8" сравнивается с поправкой в квадрате: поиск кончается, когда |dz|^2 < "};
inline constexpr Cp1251Text COURSE_TOLERANCE_WHY{
    u8" (квадрат допуска в одинарной точности). Шаг, на котором это выполнено, в общее число"};
// Quotes the dash that write_step prints for an uncounted step and the words of NOT_COUNTED, so a
// change to either has to be made here too.
inline constexpr Cp1251Text COURSE_NOT_COUNTED{
    u8" итераций не входит: в таблице у него нет номера (\"-\") и стоит пометка \"не в счёт\"."};
inline constexpr Cp1251Text COURSE_OTHER_ENDS{
    u8" Раньше допуска поиск может остановить шаг сетки одинарной точности или шум округления"};
inline constexpr Cp1251Text COURSE_OTHER_ENDS_MORE{
    u8" p(z) (об этом говорит строка \"Итог\"), выход за диапазон одинарной точности и предел "};
inline constexpr Cp1251Text COURSE_OTHER_ENDS_END{u8" итераций на весь расчёт."};
// Here n is the degree of the polynomial of this search, a quotient's after a deflation, while
// RULE_NOISE takes the degree of the typed polynomial. For X^2 - 2 at z = 1.5: S = 2.25 + 2 =
// 4.25, and the noise is 2 * 2 * 2^-24 * 4.25, about 1.01e-06.
inline constexpr Cp1251Text COURSE_NOISE{
    u8" Шум округления p(z) - 2 n u S(|z|), где n - степень многочлена поиска, u = 2^-24,"};
inline constexpr Cp1251Text COURSE_NOISE_SIZE{
    u8" S(r) = |a0| r^n + |a1| r^(n-1) + ... + |an|; шаг сетки у z - расстояние"};
// The larger part decides: at z = 1.5 + 0.25i the spacing is that of singles near 1.5, 2^-23 or
// about 1.19e-07.
inline constexpr Cp1251Text COURSE_SPACING{
    u8" между соседними числами одинарной точности у большей из |Re z| и |Im z|."};
inline constexpr Cp1251Text SEARCH{u8"Поиск "};
inline constexpr Cp1251Text SEARCH_DEGREE{u8": многочлен степени "};
inline constexpr Cp1251Text COEFFICIENTS{u8"  коэффициенты от старшего: "};
// The exponent follows the caret directly, a negative one with its sign. The bracket opened here
// is closed by SCALED_WHY. write_scaling prints neither where the exponent is 0.
inline constexpr Cp1251Text SCALED{u8"  (введённые коэффициенты умножены на 2^"};
// A typed coefficient whose single, read back to the digits typed, is another decimal.
inline constexpr Cp1251Text TYPED_DIFFERS{u8"  введено "};
// With 16777217 typed as a0 the single is 16777216, as singles from 2^24 on are 2 apart.
// write_typed_differences puts "a0 = 16777217" before this piece and the single after it.
inline constexpr Cp1251Text TYPED_DIFFERS_HELD{u8", а в памяти ближайшее к нему число одинарной точности "};
inline constexpr Cp1251Text SCALED_WHY{u8", чтобы шаги не вышли за диапазон одинарной точности; корни те же)"};
inline constexpr Cp1251Text START_POINT{u8"  начальное приближение z = "};
// Added by write_start_point only where settings.start_given is set; start_clicked then picks the
// next text instead, and by itself adds nothing.
inline constexpr Cp1251Text START_POINT_GIVEN{u8" (задано параметром --start)"};
inline constexpr Cp1251Text START_POINT_CLICKED{u8" (щелчок по картине)"};
// The headings stand over the columns of write_step: two blanks, the number in 8 characters, two
// blanks, the point in 27, the residual in 16, then the correction. They therefore start after 12,
// 39 and 55 characters, and a width changed there needs the blanks changed here.
inline constexpr Cp1251Text STEP_HEADING{u8"  итерация  приближение z              невязка |p(z)|  поправка |dz|"};
// The notes from here to ZERO_DERIVATIVE_AT_ROOT each open with two blanks. These part two notes
// on one line, and write_step counts on them where the notes get a line of their own: NOTE_INDENT
// - 2 = 10 blanks and these two make the indent of 12.
inline constexpr Cp1251Text NOT_COUNTED{u8"  не в счёт"};
inline constexpr Cp1251Text ZERO_DERIVATIVE{u8"  p'(z) = 0"};
// The derivative itself may still fit: 1e20 is a single, but its square 1e40 is above the largest
// one, about 3.4e38.
inline constexpr Cp1251Text SQUARE_OVERFLOW{u8"  |p'(z)|^2 вне диапазона"};
// The opposite case: 1e-23 is a single, but its square 1e-46 is below the smallest one, about
// 1.4e-45, and rounds to 0.
inline constexpr Cp1251Text SQUARE_UNDERFLOW{u8"  |p'(z)|^2 = 0, хотя p'(z) не 0"};
// write_step takes this text where both parts of the correction are 0. With any other correction
// it takes ZERO_DERIVATIVE, and write_end then tells how far z was moved.
inline constexpr Cp1251Text ZERO_DERIVATIVE_AT_ROOT{u8"  p'(z) = 0 и p(z) = 0: поправка 0"};
// Followed by count - 2 * at_each_end. With 5 steps kept at each end, 20 steps leave out 10, while
// 12 are printed whole, since leaving out starts above 2 * 5 + 2.
inline constexpr Cp1251Text OMITTED{u8"  ... пропущено итераций: "};
// Followed by the real part of the first iterate, which all later ones must equal. A real part
// that is not a number equals nothing, so the sentence is not printed then.
inline constexpr Cp1251Text ONE_REAL_PART{u8"  приближения остаются на прямой Re z = "};
inline constexpr Cp1251Text ONE_REAL_PART_WHY{
    u8": корни симметричны относительно неё, и шаг Ньютона с неё не уводит, а корня на ней нет"};
inline constexpr Cp1251Text CYCLE_REPEATS{u8"  Приближение итерации "};
inline constexpr Cp1251Text CYCLE_SAME_AS{u8" точно совпало с приближением итерации "};
inline constexpr Cp1251Text CYCLE_PERIOD{u8"  Это цикл периода "};
// Goes on the line of the period, hence the semicolon. The number after it takes in the counted
// steps from the repeated iterate to the end of the search, that iterate's own step included.
inline constexpr Cp1251Text CYCLE_LEFT{u8"; дальше он повторяется, итераций до конца поиска: "};
inline constexpr Cp1251Text END_CONVERGED{u8"  Итог: поправка меньше допуска, приближения сошлись"};
// The cap is spelled out here and in REASON_NO_STEP instead of being written in. The static_assert
// on ITERATION_CAP in explain/course_section.cpp stops the build when the constant no longer
// agrees.
inline constexpr Cp1251Text END_CAP{u8"  Итог: исчерпан предел 10000 итераций на весь расчёт"};
inline constexpr Cp1251Text END_RANGE{u8"  Итог: вычисления вышли за диапазон одинарной точности"};
inline constexpr Cp1251Text END_NO_STEP{u8"  Итог: предел итераций исчерпан до поиска, шагов нет"};
// "Итог: поиск остановлен: приближение повторилось, и поправки на последних 5 шагах не больше 4
// шагов сетки одинарной точности (шаг сетки у z: 2.38419e-07, поправки от 1 до 3 шагов)"
inline constexpr Cp1251Text END_SETTLED{u8"  Итог: поиск остановлен: "};
// settled_text takes this piece or SETTLED_LONG by reason.repeated, then the singular or the
// plural of the steps, then the wording for small corrections or for noise by
// reason.within_spacings. The remaining pieces are common to both.
inline constexpr Cp1251Text SETTLED_REPEATED{u8"приближение повторилось, и "};
inline constexpr Cp1251Text SETTLED_LONG{u8"поправки не сходятся, и "};
inline constexpr Cp1251Text SETTLED_ON_LAST{u8"на последних "};
inline constexpr Cp1251Text SETTLED_STEPS{u8" шагах"};
inline constexpr Cp1251Text SETTLED_ON_LAST_ONE{u8"на последнем шаге"};
inline constexpr Cp1251Text SETTLED_STEPS_WITHIN{u8" поправки не больше "};
inline constexpr Cp1251Text SETTLED_SPACINGS{u8" шагов сетки одинарной точности"};
// Opens the other branch, where the largest correction exceeds SETTLED_SPACINGS spacings. The size
// of the steps does not explain the stop then, so the residual and the noise bound it lies within
// are printed as the reason.
inline constexpr Cp1251Text SETTLED_STEPS_NOISE{u8" поправки до "};
inline constexpr Cp1251Text SETTLED_NOISE_SPACINGS{u8" шагов сетки одинарной точности, больше "};
inline constexpr Cp1251Text SETTLED_NOISE{u8", но |p(z)| не больше "};
inline constexpr Cp1251Text SETTLED_NOISE_BOUND{u8", в пределах шума округления 2 n u S(|z|) = "};
inline constexpr Cp1251Text SETTLED_NOISE_WHY{u8": поправки - ошибки округления p(z)"};
// Opens the bracket that SETTLED_END closes. The corrections in it are counted in this spacing: at
// z = 3 it is 2^-22, about 2.38e-07, so a correction of 4.77e-07 is told as 2.
inline constexpr Cp1251Text SETTLED_SPACING_AT{u8" (шаг сетки у z: "};
inline constexpr Cp1251Text SETTLED_FROM{u8", поправки от "};
inline constexpr Cp1251Text SETTLED_TO{u8" до "};
inline constexpr Cp1251Text SETTLED_END{u8" шагов)"};
inline constexpr Cp1251Text SETTLED_OUT_OF_REACH{u8"; допуск здесь достижим лишь случайно"};
// A settled search stores the point with the least residual, which need not be its last iterate,
// so RESULT_LAST would not be true of it.
inline constexpr Cp1251Text RESULT_SETTLED{u8"  в отчёт записана точка с наименьшим |p(z)| z = "};
inline constexpr Cp1251Text END_DERIVATIVE_OVERFLOW{u8"  Итог: |p'(z)|^2 вышел за диапазон одинарной точности сверху"};
inline constexpr Cp1251Text END_DERIVATIVE_UNDERFLOW{
    u8"  Итог: |p'(z)|^2 меньше наименьшего числа одинарной точности, хотя p'(z) не 0"};
// Printed once per search, at the first step with p'(z) = 0 and a correction that is not 0.
// write_end appends the point and the closing bracket.
inline constexpr Cp1251Text STEPPED_OFF{u8"  (при p'(z) = 0 шаг не определён, z сдвинуто на "};
inline constexpr Cp1251Text RESULT_ROOT{u8"  найденный корень z = "};
// write_end keeps this wording for the ends that set no other: the cap, the single range, and
// |p'(z)|^2 too large or too small.
inline constexpr Cp1251Text RESULT_LAST{u8"  в отчёт записана последняя точка z = "};
inline constexpr Cp1251Text RESULT_START{u8"  в отчёт записана начальная точка z = "};
inline constexpr Cp1251Text DECIDED_REAL{u8"  Корень признан вещественным; дефляция: деление на X - r, r = "};
inline constexpr Cp1251Text DECIDED_COMPLEX{
    u8"  Корень признан комплексным; дефляция: деление на X^2 - 2xX + (x^2 + y^2)"};
inline constexpr Cp1251Text DECIDED_COMPLEX_ROOTS{u8"  (его корни: z = x + yi и сопряжённый с ним), z = "};
// A complex decision at degree 1, where no quadratic factor divides.
inline constexpr Cp1251Text DECIDED_COMPLEX_LINEAR{
    u8"  Корень признан комплексным, но многочлен степени 1 на квадратный множитель не делится:"};
// The same value as a1 - s c[0] in deflation_remainder, as s = -2x. For X - 3 and x = 3 it is -3 +
// 6 = 3.
inline constexpr Cp1251Text DECIDED_COMPLEX_LINEAR_DOES{u8" дефляция вычисляет только c[1] = a1 + 2x c[0] = "};
inline constexpr Cp1251Text DECIDED_COMPLEX_LINEAR_LEAVES{
    u8" и оставляет степень -1; частное 0, весь многочлен - остаток, и его корень потерян"};
// What the deflation dropped.
inline constexpr Cp1251Text REMAINDER_LINEAR{u8"  остаток деления, p(r) в одинарной точности, отброшен: "};
// c[n] is not the constant term, because c[n-1] multiplies X - 2x. Dividing X^2 + 1 by X^2 - 2X +
// 5 (x = 1) gives c[1] = 2 and c[2] = 0, and the remainder is 2 (X - 2) = 2X - 4.
inline constexpr Cp1251Text REMAINDER_QUADRATIC{u8"  остаток c[n-1] (X - 2x) + c[n] отброшен: c[n-1] = "};
inline constexpr Cp1251Text REMAINDER_QUADRATIC_LAST{u8", c[n] = "};
inline constexpr Cp1251Text QUOTIENT{u8"  частное степени "};
inline constexpr Cp1251Text QUOTIENT_COEFFICIENTS{u8": "};
// Only for a degree below 0: a quotient of degree 0 is still a constant and is printed through
// QUOTIENT.
inline constexpr Cp1251Text QUOTIENT_EMPTY{u8"  частного не осталось: многочлен исчерпан"};

// A verdict per root.
inline constexpr Cp1251Text VERDICT_HEADING{u8"Оценка каждого корня"};
inline constexpr Cp1251Text QUADRATIC{u8": сходимость квадратичная"};
inline constexpr Cp1251Text LINEAR{u8": сходимость линейная, отношение поправок "};
// A ratio of 0.5 gives m = 2, and 0.75 gives m = 4. Near a ratio of 1 the value grows without
// bound, which is why ConvergenceEstimate limits it to MAX_DEGREE.
inline constexpr Cp1251Text MULTIPLICITY{u8"  оценка кратности корня: m = 1 / (1 - отношение), примерно "};
inline constexpr Cp1251Text STALLED{u8"  но допуск не достигнут: у кратного корня мешают ошибки округления"};
inline constexpr Cp1251Text LINEAR_THEN_QUADRATIC{u8": сходимость сначала линейная, затем квадратичная"};
inline constexpr Cp1251Text LINEAR_PART{u8"  в линейной части отношение поправок "};
inline constexpr Cp1251Text LINEAR_PART_MULTIPLICITY{u8", m = 1 / (1 - отношение), примерно "};
// With roots 1 and 1.001 a search from 2 first sees the corrections halve, as at a double root.
// Once it is much nearer to one of them than to the other, they fall quadratically.
inline constexpr Cp1251Text CLOSE_ROOTS{
    u8"  издали близкие корни выглядят как один кратный, вблизи этот корень простой"};
// Where the line stands for a proven multiple root, the search ran on a quotient.
inline constexpr Cp1251Text CLOSE_ROOTS_OF_QUOTIENT{
    u8"  вблизи корень частного простой: дефляция неточным корнем разделила кратный корень"};
// "  оценка - для частного степени 7, на котором шёл поиск: в нём у корня 7 копий из 9, 2
//   сняли дефляции"
inline constexpr Cp1251Text QUOTIENT_ESTIMATE{u8"  оценка - для частного степени "};
// The ratio follows the copies left in the quotient, not those of the typed polynomial: 7 copies
// give 6/7 = 0.857, where 9 would give 8/9 = 0.889. Both counts are told for that reason.
inline constexpr Cp1251Text QUOTIENT_ESTIMATE_COPIES{u8", на котором шёл поиск: в нём у корня "};
inline constexpr Cp1251Text QUOTIENT_ESTIMATE_OF{u8" из "};
inline constexpr Cp1251Text QUOTIENT_ESTIMATE_COPIES_WORD{u8" копий"};
inline constexpr Cp1251Text QUOTIENT_ESTIMATE_REMOVED{u8", остальные сняли дефляции"};
// At a root of high multiplicity p'(z) vanishes long before z gets there: for X^9 at z = 0.001 it
// is 9e-24, and its square, 8.1e-47, is 0 as a single.
inline constexpr Cp1251Text BELOW_RANGE{
    u8"  поиск остановил не метод, а диапазон: |p'(z)|^2 меньше наименьшего числа одинарной точности"};
// Near a multiple root p'(z) is close to 0 as well, so a small rounding error in p(z), divided by
// it, can make a long step away.
inline constexpr Cp1251Text THROWN_BEFORE{u8"  затем поиск блуждал у кратного корня (поправки - ошибки округления) "};
inline constexpr Cp1251Text THROWN_AFTER{u8", пока они не отбросили его к этому корню"};
inline constexpr Cp1251Text NO_STEADY_APPROACH{
    u8": ровного приближения нет, поправки - ошибки округления; допуск достигнут случайно"};
inline constexpr Cp1251Text NOISE_BEFORE{
    u8"  дальше поправки - ошибки округления, и допуск достигнут случайно, через "};
// Unlike STALLED, this does not need a multiple root. Near |z| = 1000 neighbouring singles are
// 2^-14, about 6.1e-05, apart, so z cannot follow a much smaller correction.
inline constexpr Cp1251Text STALLED_AT_SPACING{
    u8"  но допуск не достигнут: соседние числа одинарной точности здесь дальше друг от друга, чем допуск"};
inline constexpr Cp1251Text NO_CONVERGENCE{u8": сходимости нет"};
inline constexpr Cp1251Text STORED{u8" (в памяти: "};
inline constexpr Cp1251Text STORED_END{u8")"};
inline constexpr Cp1251Text ERROR_BOUND{u8"  до корня от числа в памяти не больше "};
inline constexpr Cp1251Text VERDICT_NOTE{u8"(оценки - для чисел в памяти; достижимая точность - то, что одинарная "};
inline constexpr Cp1251Text VERDICT_NOTE_END{u8"точность гарантирует в худшем случае, на деле корни обычно точнее)"};
inline constexpr Cp1251Text ATTAINABLE{u8"  достижимая точность в худшем случае "};
inline constexpr Cp1251Text INFINITE_RADIUS{u8"не определена (p'(z) = 0)"};
inline constexpr Cp1251Text ALLOWED{u8"  допустимо до "};
// The rule, once per report, in pieces that fit the conversion buffer; the factor and the ceiling
// are written in from their owners.
inline constexpr Cp1251Text RULE_BOUND{u8"Строка без пометки: корень многочлена лежит от неё не дальше допустимого."};
inline constexpr Cp1251Text RULE_NOISE{
    u8" Шум округления p(z) в одинарной точности: 2 n u S(|z|), где n - степень введённого"};
// The terms are added by size, so they cannot cancel as in p(z): for 2X^2 - 3X + 1 at 2, S = 8 + 6
// + 1 = 15 while p = 3.
inline constexpr Cp1251Text RULE_NOISE_SYMBOLS{
    u8" многочлена, u = 2^-24 (половина шага сетки у 1), S(r) = |a0| r^n + |a1| r^(n-1) + ... + |an|."};
// For X^2 - 2 at its root 1.41421: S = 4, the noise is 2^-20 or 9.54e-07, and divided by |p'(z)| =
// 2.828 it gives 3.37e-07.
inline constexpr Cp1251Text RULE_ATTAINABLE{
    u8" Достижимая точность - сдвиг корня от этого шума: у простого корня 2 n u S(|z|) / |p'(z)|,"};
inline constexpr Cp1251Text RULE_ATTAINABLE_CLUSTER{
    u8" у m-кратного (m корней, неразличимых в одинарной точности, с центром c) корень степени m"};
// Near c the polynomial is about (p^(m)(c) / m!) (z - c)^m, hence the root of degree m. For (X -
// 1)^2 the noise is 2^-20 and the divisor 1, so the shift is 2^-10, about 0.00098.
inline constexpr Cp1251Text RULE_ATTAINABLE_CLUSTER_END{u8" из 2 n u S(|c|) / |p^(m)(c) / m!|."};
inline constexpr Cp1251Text RULE_FACTOR{u8" Допустимо: у простого корня достижимая точность, умноженная на "};
// The factor enlarges the noise, which stands under the root of degree m, so only its m-th root
// reaches the radius: a factor of 16 would widen a double root's radius 4 times.
inline constexpr Cp1251Text RULE_CLUSTER{u8", у m-кратного - она, умноженная на корень степени m из "};
inline constexpr Cp1251Text RULE_CEILING{u8"; и всегда не больше "};
inline constexpr Cp1251Text RULE_SCALE{u8" от большего из |z| и масштаба корней R = "};
// Division by C(n,k) makes each term equal |r| for (X - r)^n. For X^2 - 6X + 8 the terms are 6 / 2
// = 3 and the square root of 8, about 2.83, so the largest is 3 and R = 2.
inline constexpr Cp1251Text RULE_SCALE_WHAT{
    u8" (наибольшее из (|ak / a0| / C(n,k))^(1/k), округлённое вниз до степени двойки)."};
inline constexpr Cp1251Text RULE_NO_SCALE{u8" (у a X^n масштаба корней нет: R = 0)."};
inline constexpr Cp1251Text LINES{u8"  строки "};
inline constexpr Cp1251Text ONE_ROOT_OF_MULTIPLICITY{u8" - один корень кратности "};
inline constexpr Cp1251Text ONE_ZERO_ROOT_OF_MULTIPLICITY{u8" - один корень 0 кратности "};
// X^5 - 2X^3 ends in three zero coefficients, so X^3 divides it exactly and 0 is a root of
// multiplicity 3.
inline constexpr Cp1251Text FROM_ZERO_COEFFICIENTS{u8" (из нулевых младших коэффициентов)"};
inline constexpr Cp1251Text REAL_PRINTED_AS_PAIR{u8" (вещественный, напечатан парой)"};
inline constexpr Cp1251Text SETTLED{
    u8"  поиск остановлен у соседних чисел одинарной точности: ближе к корню они не подходят"};
inline constexpr Cp1251Text SETTLED_IN_NOISE{
    u8"  поиск остановлен в шуме округления p(z): там поправки - ошибки округления, а не шаги к корню"};
inline constexpr Cp1251Text CLUSTER_OF{u8"  как у скопления корней числом "};
inline constexpr Cp1251Text PROVEN_MULTIPLICITY{u8"  верна доказанная кратность "};
// A double root with a simple one close by looks from afar like a triple root: the ratio is near
// 2/3 there, not the 1/2 of the proven multiplicity.
inline constexpr Cp1251Text RATIO_BY_NEIGHBOURS{
    u8", а не оценка по отношению поправок: на поиск влияют и соседние корни"};
inline constexpr Cp1251Text RATIO_BY_NOISE{u8", а не оценка по отношению поправок: её искажают ошибки округления"};
inline constexpr Cp1251Text ZERO_ROOT_OF{u8"  корень 0 из нулевых младших коэффициентов, кратность "};
// A X^n: "  у a X^n нет масштаба корней: ... (n - 1) / n = 0.888889; ближе 0.00323674 к нулю ..."
inline constexpr Cp1251Text MONOMIAL_NO_SCALE{u8"  у a X^n нет масштаба корней: строка сравнивается со своим |z|,"};
// With R = 0 the ceiling is a fraction of |z|, and the distance to the root 0 is |z| itself. A
// fraction below 1 is met by z = 0 alone.
inline constexpr Cp1251Text MONOMIAL_ONLY_ZERO{u8" и пройти может только сам 0;"};
// Exact for this polynomial: the correction is z / n, which leaves z (n - 1) / n after a step.
inline constexpr Cp1251Text MONOMIAL_RATIO{
    u8" к корню кратности n метод Ньютона идёт линейно, с отношением поправок (n - 1) / n = "};
// The figure in the example above is for X^9: |p'(z)|^2 = 81 z^16 reaches the smallest normal
// single, 1.17549e-38, at z = 0.00323674.
inline constexpr Cp1251Text MONOMIAL_FLOOR{u8"; ближе "};
inline constexpr Cp1251Text MONOMIAL_FLOOR_END{u8" к нулю одинарная точность не подходит:"};
inline constexpr Cp1251Text MONOMIAL_FLOOR_WHY{
    u8" там p(z), p'(z) или |p'(z)|^2 меньше наименьшего нормального числа одинарной точности,"};
inline constexpr Cp1251Text MONOMIAL_FLOOR_STOPS{u8" и поиск останавливает диапазон, а не метод"};
// The blank at the end leads straight into a reason. The REASON_ texts that open a reason
// therefore start without a blank, and those that carry on REASON_UNPROVEN_LINES start with one.
inline constexpr Cp1251Text MARKED{u8"  (точность не достигнута): "};
inline constexpr Cp1251Text REASON_CAP{u8"поиск исчерпал предел итераций, не сойдясь"};
inline constexpr Cp1251Text REASON_NO_STEP{
    u8"этот корень не искали: предел 10000 итераций исчерпан раньше, в отчёт записана начальная точка"};
inline constexpr Cp1251Text REASON_RANGE{u8"вычисления вышли за диапазон одинарной точности"};
inline constexpr Cp1251Text REASON_FARTHER{u8"дальше от корня, чем допустимо"};
inline constexpr Cp1251Text REASON_NO_DISC{u8"рядом нет круга, в котором доказан корень"};
inline constexpr Cp1251Text REASON_TOO_MANY{
    u8"строк у этого корня больше, чем корней в их круге: другой корень потерян"};
// "строки x1, x2 могут стоять у одного корня: в круге, допустимом для каждой из них, доказано
// корней меньше, чем строк: 1"
inline constexpr Cp1251Text REASON_UNPROVEN_LINES{u8"строки "};
inline constexpr Cp1251Text REASON_UNPROVEN_ONE_ROOT{
    u8" могут стоять у одного корня: в круге, допустимом для каждой из них,"};
inline constexpr Cp1251Text REASON_UNPROVEN_ROOTS{u8" доказано корней меньше, чем строк: "};
inline constexpr Cp1251Text REASON_UNPROVEN_NONE{u8" не доказано столько корней, сколько строк"};
inline constexpr Cp1251Text REASON_LOST_ROOT{
    u8"каждая строка - корень, но вместе они не дают многочлен: корень потерян"};

// The answer: every root of the polynomial in memory, proven.
inline constexpr Cp1251Text ANSWER_HEADING{u8"Корни многочлена"};
// As the discs do not meet, no root is counted in two of them, so counts that add up to the degree
// account for every root.
inline constexpr Cp1251Text ANSWER_NOTE{
    u8"(найдены заново в расширенной точности, независимо от расчёта; круг радиуса D вокруг rK"};
inline constexpr Cp1251Text ANSWER_NOTE_END{
    u8" содержит ровно столько корней с учётом кратности, сколько сказано, круги не пересекаются)"};
inline constexpr Cp1251Text ANSWER_ROOTS{u8", корней "};
inline constexpr Cp1251Text ANSWER_EXACTLY_MULTIPLE{u8" (кратный корень)"};
inline constexpr Cp1251Text ANSWER_WITHIN{u8": не дальше "};
inline constexpr Cp1251Text ANSWER_UNPROVEN{u8": не доказано"};
inline constexpr Cp1251Text ANSWER_NONE{u8"корни не найдены: старший коэффициент 0 или не число"};
inline constexpr Cp1251Text ANSWER_NOT_WHOLE{u8"доказаны не все корни"};
inline constexpr Cp1251Text ANSWER_LINE_AT{u8": корень "};
inline constexpr Cp1251Text ANSWER_LINE_DISTANCE{u8", от строки не дальше "};
// The 0.001 is part of the text, unlike the ceiling that is written in after RULE_CEILING, so a
// change of this limit has to be made here too.
inline constexpr Cp1251Text ANSWER_LINE_NEAR_NONE{
    u8": ни у одного корня в пределах 0.001 от большего из |z| и масштаба корней; ближайший "};
inline constexpr Cp1251Text ANSWER_LOST{u8"корень "};
inline constexpr Cp1251Text ANSWER_LOST_COUNT{u8" в отчёте потерян, копий без строки: "};

// The map of start points.
inline constexpr Cp1251Text MAP_HEADING{u8"Бассейны притяжения: к какому корню ведёт метод из каждой точки"};
inline constexpr Cp1251Text MAP_HEADING_METHOD{
    u8"Бассейны метода Ньютона без округлений: все поиски в расширенной точности"};
inline constexpr Cp1251Text MAP_AXES{u8"по горизонтали Re z, по вертикали Im z; не более "};
inline constexpr Cp1251Text MAP_AXES_PER_POINT{u8" на точку"};
// After a count: "не более 1 итерации, 2 итераций"; "за 1 итерацию, 2 итерации, 5 итераций".
inline constexpr Cp1251Text ITERATION_GENITIVE{u8" итерации"};
// In the accusative 1 and 21 take this form, 2 to 4 and 22 to 24 take ITERATIONS_FEW, and 5 to 20
// take ITERATIONS. ITERATIONS_FEW is spelled like ITERATION_GENITIVE, but that one goes with 1 and
// 21 after "не более".
inline constexpr Cp1251Text ITERATION_ACCUSATIVE{u8" итерацию"};
inline constexpr Cp1251Text ITERATIONS_FEW{u8" итерации"};
inline constexpr Cp1251Text ITERATIONS{u8" итераций"};
inline constexpr Cp1251Text LEGEND_IN_REPORT{u8"  в отчёте: "};
inline constexpr Cp1251Text LEGEND_MARKED_IN_REPORT{u8"  в отчёте с пометкой о точности: "};
inline constexpr Cp1251Text LEGEND_NOT_IN_REPORT{u8"  в отчёте его нет"};
inline constexpr Cp1251Text LEGEND_NOISE{u8"     к нему отнесены поиски, блуждавшие в его шуме округления "};
inline constexpr Cp1251Text LEGEND_NOISE_END{u8" подряд"};
inline constexpr Cp1251Text PICTURE_NOISE{
    u8"цветом кратного корня показаны и поиски, блуждавшие в его шуме округления "};
inline constexpr Cp1251Text LEGEND_NONE{u8"ни к одному корню за "};
inline constexpr Cp1251Text LEGEND_OVERFLOW{u8"|p'(z)|^2 или значения вышли за диапазон одинарной точности сверху"};
inline constexpr Cp1251Text LEGEND_UNDERFLOW{
    u8"|p'(z)|^2 меньше наименьшего числа одинарной точности, хотя p'(z) не 0"};
inline constexpr Cp1251Text LEGEND_START{u8"начальная точка "};
// The continued searches' words and the method alone's, each in two parts; the picture writes them
// too, in the characters its font has.
inline constexpr Cp1251Text LEGEND_CONTINUED{u8"одинарная точность остановила поиск здесь, "};
inline constexpr Cp1251Text LEGEND_CONTINUED_END{u8"продолженный в расширенной точности он пришёл к этому корню"};
inline constexpr Cp1251Text LEGEND_CONTINUED_MARK{u8"строчная буква корня: "};
// A ratio of 1/2 needs about 20 steps to shrink a correction a million times, while a quadratic
// end does it in a few.
inline constexpr Cp1251Text LEGEND_LINEAR{
    u8"из них часть шла к корню линейно: поправка за шаг убывала лишь в постоянное число раз, "};
inline constexpr Cp1251Text LEGEND_LINEAR_END{u8"как у кратного корня, и таким поискам нужно больше итераций"};
inline constexpr Cp1251Text LEGEND_METHOD{u8"сам метод: каждый поиск в расширенной точности, "};
inline constexpr Cp1251Text LEGEND_METHOD_END{u8"без округлений до одинарной и без её диапазона"};
inline constexpr Cp1251Text PICTURE_WRITTEN{u8"Картина бассейнов записана в файл "};
inline constexpr Cp1251Text PICTURE_NO_ROOTS{
    u8"newton-roots-explain: картина бассейнов не записана: у многочлена нет корней"};
inline constexpr Cp1251Text PROGRESS_PICTURE{u8"Картина бассейнов: "};
inline constexpr Cp1251Text PROGRESS_LEFT{u8", осталось около "};
inline constexpr Cp1251Text PROGRESS_SECONDS{u8" с"};
inline constexpr Cp1251Text PROGRESS_MINUTES{u8" мин"};
inline constexpr Cp1251Text PICTURE_FAILED{u8"newton-roots-explain: не удалось записать картину бассейнов в файл "};
// After the file's name, where the program itself refuses it.
inline constexpr Cp1251Text PICTURE_IS_OUTPUT{u8": в него идёт сам отчёт (стандартный вывод)"};
// Opening a FIFO for writing normally waits until some program opens it for reading, so the reader
// has to be started first.
inline constexpr Cp1251Text PICTURE_NO_READER{
    u8": это FIFO, и его никто не читает; сначала запустите программу, которая будет его читать"};
inline constexpr Cp1251Text LEGEND_START_OUTSIDE{u8" (вне карты)"};
inline constexpr Cp1251Text PICTURE_NO_MEMORY{u8"newton-roots-explain: не хватило памяти на картину бассейнов, файл "};
inline constexpr Cp1251Text PICTURE_NO_MEMORY_END{u8" не записан"};
// Where the picture's searches would take more work than a picture is given (explain/work_meter.h).
inline constexpr Cp1251Text PICTURE_BEYOND_WORK{u8"newton-roots-explain: картина бассейнов не построена, файл "};
// The limit is told in words with no figure written in, so it has to be kept in step with the work
// a picture is given.
inline constexpr Cp1251Text PICTURE_BEYOND_WORK_END{
    u8" не записан: её поискам нужно больше работы, чем полминуты одного ядра;"};
inline constexpr Cp1251Text PICTURE_BEYOND_WORK_HINT{
    u8"нужно меньше точек (--picture-size) или итераций (--map-steps) либо окно ближе к корням"};

// The picture's own words, in the lower case its font has.
inline constexpr Cp1251Text PICTURE_RE_FROM{u8"Re z от "};
inline constexpr Cp1251Text PICTURE_IM_FROM{u8", Im z от "};
// Serves both ranges of the caption, after PICTURE_RE_FROM and again after PICTURE_IM_FROM, whose
// leading comma parts the two.
inline constexpr Cp1251Text PICTURE_TO{u8" до "};
inline constexpr Cp1251Text PICTURE_NOT_IN_REPORT{u8"нет в отчёте"};
inline constexpr Cp1251Text PICTURE_MARKED{u8" с пометкой"};
inline constexpr Cp1251Text PICTURE_ROOT_MARK{u8"корень"};
inline constexpr Cp1251Text PICTURE_SHADING{u8"темнее - больше итераций"};
inline constexpr Cp1251Text PICTURE_HATCH{u8"штриховка: "};
inline constexpr Cp1251Text PICTURE_BARE{u8"newton-roots-explain: в картину "};
inline constexpr Cp1251Text PICTURE_BARE_NEEDED{u8" не помещаются оси и подписи (нужно не меньше "};
inline constexpr Cp1251Text PICTURE_BARE_END{u8"), в файле только бассейны"};
inline constexpr Cp1251Text PICTURE_FRAME_BEYOND_RANGE{u8"newton-roots-explain: в картине "};
inline constexpr Cp1251Text PICTURE_FRAME_BEYOND_RANGE_WHY{
    u8" оси и подписи сузили бы бассейны, и длинная сторона вышла бы за диапазон одинарной точности"};
// PICTURE_BARE_END says the same but cannot be used here: it first closes the bracket opened in
// PICTURE_BARE_NEEDED, and this sentence has none.
inline constexpr Cp1251Text PICTURE_FRAME_BEYOND_RANGE_END{u8"; в файле только бассейны"};

}  // namespace newton::explain::texts
