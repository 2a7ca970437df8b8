/*
 * Checks the JSON reader's limits and options, and the conversion of parsed numbers to integers.
 * parseJson returns an empty result for refused input and, when given a string, fills in a fixed
 * reason that does not quote the text. The options tighten a relaxed default: nesting depth,
 * strictness, trailing text and UTF-8. jsonInteger then takes a parsed value and a range and gives
 * either the number or nothing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/JsonText.h"

namespace platform {
namespace {

std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The innermost value is a number, so a depth of 2 gives {"a":{"a":1}}.
std::string nestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  return text + std::string(depth, '}');
}

TEST(ParseJsonTest, RefusesNestingPastTheLimitWithoutThrowing) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // Arrays pass up to 64 levels but objects only up to 63: the number at the centre of
  // nestedObjects counts as one more level, so 63 objects and the 1 make 64.
  const Case cases[] = {
      {nestedArrays(64), true},   {nestedArrays(65), false},  {nestedArrays(1000), false},
      {nestedObjects(63), true},  {nestedObjects(64), false},  {nestedObjects(1000), false}, {nestedArrays(100000), false},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto parsed = parseJson(c.text, &error);
    // Prints the length and not the text, which can be 200000 characters long. The length still
    // identifies the case: 65 arrays show as 130.
    EXPECT_EQ(parsed.has_value(), c.accepted) << c.text.size();
    if (!c.accepted) {
      EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
    }
  }
  JsonReadOptions shallow;
  shallow.maxDepth = 3;
  EXPECT_FALSE(parseJson(nestedArrays(4), nullptr, shallow));
  EXPECT_TRUE(parseJson(nestedArrays(3), nullptr, shallow));
}

TEST(ParseJsonTest, StrictRefusesWhatRelaxedAccepts) {
  JsonReadOptions strict;
  strict.strict = true;
  // A comment, a repeated member name and text after the document, one for each thing strict mode
  // forbids here.
  const char* relaxedOnly[] = {"{\"a\":1} // note", "{\"a\":1,\"a\":2}", "{\"a\":1} trailing"};
  for (const char* text : relaxedOnly) {
    std::string error;
    EXPECT_FALSE(parseJson(text, &error, strict)) << text;
    EXPECT_EQ(error, "not valid JSON") << "the reason never quotes the input";
  }
  EXPECT_EQ((*parseJson("{\"a\":1,\"a\":2}"))["a"].asInt(), 2) << "relaxed keeps the last duplicate";
  EXPECT_EQ((*parseJson("/* c */ {\"a\":1}"))["a"].asInt(), 1);
  EXPECT_TRUE(parseJson("{\"a\":1} trailing"));
  JsonReadOptions whole;
  // failIfExtra refuses trailing words but still lets a trailing comment through, so it is milder
  // than strict.
  whole.failIfExtra = true;
  EXPECT_FALSE(parseJson("{\"a\":1} trailing", nullptr, whole));
  EXPECT_TRUE(parseJson("{\"a\":1} // note\n", nullptr, whole));
}

TEST(ParseJsonTest, BrokenInputIsRefusedWithAReason) {
  // The last entry needs its explicit length of 7: built from the bare literal, the string would
  // end at the NUL byte inside it.
  const std::string broken[] = {"", "{", "[1,", "\"\\u12", "{\"a\":}", std::string("{\"a\":\0}", 7)};
  for (const auto& text : broken) {
    std::string error;
    EXPECT_FALSE(parseJson(text, &error)) << text;
    EXPECT_EQ(error, "not valid JSON") << text;
  }
}

// Files the program writes itself hold UTF-8 only: with utf8Only, a broken
// byte anywhere (a value, a member name, deep in a list) refuses the file.
TEST(ParseJsonTest, Utf8OnlyRefusesBrokenTextAnywhere) {
  JsonReadOptions utf8;
  utf8.utf8Only = true;
  // Covers valid sequences of two, three and four bytes, in plain values and inside a list.
  EXPECT_TRUE(parseJson("{\"name\":\"Caf\xc3\xa9 \xe2\x9c\x93\",\"list\":[\"\xf0\x9f\x9a\x97\"]}", nullptr, utf8));
  // In turn: bytes that never occur in UTF-8, a continuation byte without a lead in a member name,
  // a lead byte without its continuation, and an encoded surrogate (U+D800), which UTF-8 forbids.
  const char* broken[] = {"{\"name\":\"T\xff\xfe\"}", "{\"n\x97\":1}", "{\"a\":[[\"ok\",\"\xc3\"]]}",
                          "[\"\xed\xa0\x80\"]"};
  for (const char* text : broken) {
    std::string error;
    EXPECT_FALSE(parseJson(text, &error, utf8)) << text;
    EXPECT_EQ(error, "holds text that is not UTF-8");
    EXPECT_TRUE(parseJson(text)) << "only asked for, never by default";
  }
}

// Whole numbers in range come through; every other value gives nothing, and
// none of them throws (asInt64 would, on the numbers past 2^63).
TEST(JsonIntegerTest, OnlyWholeNumbersInRange) {
  const struct {
    const char* json;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"0", 0},
      {"86400000", 86400000},
      {"-1", std::nullopt},
      {"86400001", std::nullopt},
      {"250.0", 250},
      {"1.5", std::nullopt},
      {"1e300", std::nullopt},
      {"9223372036854775807", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"true", std::nullopt},
      {"\"5\"", std::nullopt},
      {"null", std::nullopt},
      {"[5]", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto value = parseJson(std::string("[") + c.json + "]");
    ASSERT_TRUE(value) << c.json;
    // Both ends of the range count as inside: 86400000 comes through and 86400001 gives nothing.
    // 250.0 passes because its value is whole, although it is written with a fraction.
    EXPECT_EQ(jsonInteger((*value)[0], 0, 86400000), c.expected) << c.json;
  }
  const auto extremes = parseJson("[9223372036854775807, -9223372036854775808]");
  ASSERT_TRUE(extremes);
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  // With the full range both extremes must come back exactly. A detour through double would round
  // the upper one to 2^63, which no longer fits.
  EXPECT_EQ(jsonInteger((*extremes)[0], kMin, kMax), kMax);
  EXPECT_EQ(jsonInteger((*extremes)[1], kMin, kMax), kMin);
}

}  // namespace
}  // namespace platform
