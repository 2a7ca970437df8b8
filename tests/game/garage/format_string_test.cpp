// Filling translated texts into a caller's buffer: the count written, the
// cut that never splits a character, and formats that do not fit their
// arguments refused without reading anything of the wrong type.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menus/FormatString.h"

namespace {

TEST(FormatString, FillsTheBoosterLimitSentence) {
  char buffer[128] = {};
  const int written = formatString(buffer, sizeof(buffer), "MAXIMUM ALLOWED AMOUNT OF BOOSTER IS %d", 10);
  EXPECT_STREQ(buffer, "MAXIMUM ALLOWED AMOUNT OF BOOSTER IS 10");
  EXPECT_EQ(written, static_cast<int>(std::strlen(buffer)));
}

TEST(FormatString, FillsByTypeWhateverTheOrder) {
  char buffer[64] = {};
  // A translation may put the name before the number or after it.
  EXPECT_EQ(formatString(buffer, sizeof(buffer), "%s: %d", std::string("Jeep"), 3), 7);
  EXPECT_STREQ(buffer, "Jeep: 3");
  EXPECT_EQ(formatString(buffer, sizeof(buffer), "%d x %s%%", 3, "Jeep"), 9);
  EXPECT_STREQ(buffer, "3 x Jeep%");
}

struct CutCase {
  const char* text;
  std::size_t size;
  const char* shown;
  int result;
};

TEST(FormatString, CutsToTheBufferAndReportsIt) {
  const CutCase cases[] = {
      {"abcdef", 7, "abcdef", 6},   // exactly fits with its terminator
      {"abcdef", 6, "abcde", -1},   // one short: size - 1 characters kept
      {"abcdef", 1, "", -1},
      {"", 1, "", 0},
      {"\xC3\xBC\xC3\xBC", 4, "\xC3\xBC", -1},          // "üü" does not split the second ü
      {"a\xE2\x82\xAC", 4, "a", -1},                    // nor a three-byte euro sign
      {"\xE2\x82\xAC" "b", 4, "\xE2\x82\xAC", -1},      // a whole character before the cut stays
  };
  for (const CutCase& c : cases) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(formatString(buffer, c.size, c.text), c.result) << c.text << " into " << c.size;
    EXPECT_STREQ(buffer, c.shown) << c.text << " into " << c.size;
  }
}

TEST(FormatString, NoRoomWritesNothing) {
  char buffer[4] = {'q', 'q', 'q', 'q'};
  EXPECT_EQ(formatString(buffer, 0, "%d", 5), -1);
  EXPECT_EQ(buffer[0], 'q');
  EXPECT_EQ(formatString(nullptr, 16, "%d", 5), -1);
}

struct MismatchCase {
  const char* name;
  const char* format;
};

// Each is filled with one integer; none of them may read it as anything else.
TEST(FormatString, AFormatThatDoesNotFitItsArgumentsGivesAnEmptyText) {
  const MismatchCase cases[] = {
      {"a string conversion given an int", "MISSING %s GEMS"},
      {"a stray percent sign", "100% SURE %d"},
      {"a trailing percent sign", "%d %"},
      {"two conversions for one value", "%d OF %d"},
      {"no conversion for the value", "NOTHING TO FILL"},
      {"a width the filler does not take", "%5d"},
      {"a pointer conversion", "%p"},
      {"a write-back conversion", "%n"},
  };
  for (const MismatchCase& c : cases) {
    char buffer[32];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(formatString(buffer, sizeof(buffer), c.format, 42), -1) << c.name;
    EXPECT_STREQ(buffer, "") << c.name;
  }
  char buffer[32] = {};
  EXPECT_EQ(formatString(buffer, sizeof(buffer), nullptr, 42), -1);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
