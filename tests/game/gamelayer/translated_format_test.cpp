// Translated texts are filled by type, never used as printf formats: a
// swapped order, a wrong or extra conversion, decimals, and a missing or
// mismatched translation.
#include <gtest/gtest.h>

#include "foundation/Localization.h"
#include "foundation/TranslatedFormat.h"

namespace {

struct FillCase {
  const char* text;
  std::vector<TextArg> args;
  bool fits;
  const char* expected;
};

class FillByTypeTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillByTypeTest, FillsByTypeOrRefuses) {
  const FillCase& c = GetParam();
  std::string out = "untouched";
  EXPECT_EQ(fillByType(c.text, c.args, out), c.fits);
  EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillByTypeTest,
    ::testing::Values(
        FillCase{"RECORD: %dm ", {512}, true, "RECORD: 512m "},
        // A string-first order (as a Korean sentence puts it) still gets each value by type.
        FillCase{"%s: %d m", {7, std::string("Jeep")}, true, "Jeep: 7 m"},
        FillCase{"Level %d: Reach %dm ", {3, 1200}, true, "Level 3: Reach 1200m "},
        FillCase{"100%% %d", {5}, true, "100% 5"},
        FillCase{"IN %d", {std::string("Jeep")}, false, "untouched"},   // wrong specifier
        FillCase{"%d %d", {1}, false, "untouched"},                    // too few arguments
        FillCase{"%d", {1, 2}, false, "untouched"},                    // an argument left over
        FillCase{"%5d", {1}, false, "untouched"},                      // widths are not taken
        FillCase{"%n%d", {1}, false, "untouched"},                     // never a write
        FillCase{"trailing %", {}, false, "untouched"},
        FillCase{"FLIGHT TIME %.2f s", {1.5}, true, "FLIGHT TIME 1.50 s"},
        FillCase{"%.2f", {0.125}, true, "0.12"},  // printf's rounding of the nearest double
        FillCase{"%.0f|%.3f", {2.5, 1.0 / 3.0}, true, "2|0.333"},
        // Each number into its own %.Nf, whatever sits between.
        FillCase{"%s %.1f %d", {std::string("up"), 7, 2.25}, true, "up 2.2 7"},
        FillCase{"%.2f", {2}, false, "untouched"},                    // an integer is not a number to round
        FillCase{"%d", {2.0}, false, "untouched"},                    // nor a number an integer
        FillCase{"%f", {2.0}, false, "untouched"},                    // the decimals are written out
        FillCase{"%.12f", {2.0}, false, "untouched"},                 // one digit of decimals
        FillCase{"%5.2f", {2.0}, false, "untouched"},                 // no widths
        FillCase{"%.2f s", {}, false, "untouched"},                   // too few
        FillCase{"%.2", {2.0}, false, "untouched"}));                 // cut off

TEST(FormatTranslatedTest, AMissingTranslationFillsTheKey) {
  EXPECT_EQ(formatTranslated("+%d COINS ", {40}), "+40 COINS ");
}

TEST(FormatTranslatedTest, AKeyThatDoesNotFitComesBackAsItStands) {
  EXPECT_EQ(formatTranslated("%d %s", {1}), "%d %s");
}

TEST(FormatTranslatedTest, FillsATranslationsDecimalsAndFallsBackWhenTheyDoNotMatch) {
  const char* key = "FLIGHT TIME %.2f s";
  textMap.clear();
  Localization::addTranslation(key, "FLUGZEIT %.2f s", nullptr);
  EXPECT_EQ(formatTranslated(key, {1.256}), "FLUGZEIT 1.26 s");
  // A catalogue that shows other decimals is refused when it is read...
  textMap.clear();
  Localization::addTranslation(key, "FLUGZEIT %.1f s", nullptr);
  EXPECT_EQ(textMap.count(key), 0u);
  // ...and one that reached the table anyway is not filled: the English key is.
  textMap.insert_or_assign(key, "FLUGZEIT %d s");
  EXPECT_EQ(formatTranslated(key, {1.256}), "FLIGHT TIME 1.26 s");
  textMap.clear();
}

}  // namespace
