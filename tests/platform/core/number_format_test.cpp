/*
 * Pins the exact text that formatF2 and formatGeneral give for doubles, including rounding edges,
 * negative zero, infinities and NaN. Both tables share one row type and compare whole strings, and
 * a last test repeats a value under a locale with a decimal comma.
 */
#include "core/number_format.h"

#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace sw {
namespace {

struct Case {
    double input;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.input << " -> " << c.expected; }

class FormatF2Test : public testing::TestWithParam<Case> {};

TEST_P(FormatF2Test, Formats) { EXPECT_EQ(formatF2(GetParam().input), GetParam().expected); }

constexpr double kInf = std::numeric_limits<double>::infinity();

// The sign goes when the result rounds to zero: -0.004 gives 0.00, but -0.005001 is past the half
// and gives -0.01.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatF2Test,
    testing::Values(Case{3.14159, "3.14"}, Case{2, "2.00"}, Case{0, "0.00"}, Case{-0.0, "0.00"},
                    Case{-0.004, "0.00"}, Case{-0.005001, "-0.01"}, Case{1234.5, "1234.50"},
                    Case{-1.5, "-1.50"}, Case{0.999, "1.00"}, Case{9.995001, "10.00"},
                    // 2.675 is stored as 2.67499999…, so it rounds down.
                    Case{2.675, "2.67"}, Case{1e20, "100000000000000000000.00"},
                    Case{static_cast<double>(0.1f), "0.10"}, Case{kInf, "Infinity"},
                    Case{-kInf, "-Infinity"}, Case{std::nan(""), "NaN"}));

class FormatGeneralTest : public testing::TestWithParam<Case> {};

TEST_P(FormatGeneralTest, Formats) {
    EXPECT_EQ(formatGeneral(GetParam().input), GetParam().expected);
}

// Seven significant digits are kept, so 12345678 becomes 1.234568E+07. Plain notation runs from
// 0.0001 up to below 1E+07.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatGeneralTest,
    testing::Values(
        Case{2.5, "2.5"}, Case{10, "10"}, Case{static_cast<double>(0.1f), "0.1"},
        Case{1.0 / 3.0, "0.3333333"}, Case{2.0 / 3.0, "0.6666667"}, Case{1234567, "1234567"},
        Case{12345678, "1.234568E+07"}, Case{10000000, "1E+07"}, Case{1000000, "1000000"},
        // Rounding to 7 digits carries into the next power of ten and so into E notation.
        Case{9999999.5, "1E+07"}, Case{999999.96, "1000000"}, Case{0.0001, "0.0001"},
        Case{0.00001, "1E-05"}, Case{0.000012345, "1.2345E-05"}, Case{0.00012345, "0.00012345"},
        Case{-1.5, "-1.5"}, Case{-12345678, "-1.234568E+07"}, Case{0, "0"}, Case{-0.0, "0"},
        Case{123.456, "123.456"}, Case{static_cast<double>(3.14159265f), "3.141593"},
        Case{1e38, "1E+38"}, Case{1.5e-45, "1.5E-45"}, Case{1e300, "1E+300"},
        Case{kInf, "Infinity"}, Case{-kInf, "-Infinity"}, Case{std::nan(""), "NaN"}));

// printf follows the C locale; the player's locale must not change saves or dumps.
TEST(NumberFormatTest, IgnoresLocaleDecimalSeparator) {
    const char* chosen = nullptr;
    // Systems spell locale names differently, and setlocale returns null for one that is not
    // installed, so the first that works is taken.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if ((chosen = std::setlocale(LC_NUMERIC, name))) break;
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma installed";
    const std::string f2 = formatF2(1.5);
    const std::string general = formatGeneral(1.5);
    // The locale belongs to the whole process. Both strings are made before this reset, while the
    // comma is in force, and later tests get the point back.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(f2, "1.50");
    EXPECT_EQ(general, "1.5");
}

}  // namespace
}  // namespace sw
