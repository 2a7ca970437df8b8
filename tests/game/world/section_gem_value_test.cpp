// A gem record's worth comes from its settings text, never throwing.
#include <gtest/gtest.h>

#include "objects/SectionObjectCreators.h"

namespace {

TEST(SectionGemValue, IntegerValueElseOne) {
  struct Case {
    const char* params;
    int value;
  };
  // The largest value kept is 1000, and 1001 already falls back to 1, as do zero, negatives,
  // strings, booleans and 1e30, which no int can hold.
  const Case cases[] = {
      {"", 1},
      {R"({"value": 3})", 3},
      {R"({"value": "3"})", 1},
      {R"({"value": true})", 1},
      {R"({"other": 3})", 1},
      {"{broken", 1},
      {"[3]", 1},
      {R"({"value": 1e30})", 1},
      {R"({"value": 0})", 1},
      {R"({"value": -5})", 1},
      {R"({"value": 1000})", 1000},
      {R"({"value": 1001})", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(sectionGemValue(c.params), c.value) << c.params;
}

}  // namespace
