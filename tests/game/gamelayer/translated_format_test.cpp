// Translated texts are filled by type, never used as printf formats: a
// swapped order, a wrong or extra conversion and a missing translation.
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
        FillCase{"trailing %", {}, false, "untouched"}));

TEST(FormatTranslatedTest, AMissingTranslationFillsTheKey) {
  EXPECT_EQ(formatTranslated("+%d COINS ", {40}), "+40 COINS ");
}

TEST(FormatTranslatedTest, AKeyThatDoesNotFitComesBackAsItStands) {
  EXPECT_EQ(formatTranslated("%d %s", {1}), "%d %s");
}

}  // namespace
