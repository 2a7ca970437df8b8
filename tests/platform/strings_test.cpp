/*
 * Tests the platform string type and the conversions between UTF-8 and UTF-16. A PlatformString
 * tells null from empty, shares its text between copies and compares by value. The conversions do
 * not fail on malformed input: they put U+FFFD in place of what they cannot decode and carry on
 * with the rest.
 */
#include <gtest/gtest.h>

#include "platform/String.h"

namespace platform {
namespace {

TEST(PlatformStringTest, NullIsNotEmpty) {
  const PlatformString null;
  const PlatformString empty(u"");
  EXPECT_TRUE(null.isNull());
  EXPECT_FALSE(empty.isNull());
  EXPECT_TRUE(null.empty());
  EXPECT_TRUE(empty.empty());
  // Both report empty(), so code that cares about the difference has to ask isNull() or compare.
  EXPECT_NE(null, empty);
  EXPECT_EQ(null, PlatformString::null());
  EXPECT_EQ(PlatformString(static_cast<const char16_t*>(nullptr)), null);
  EXPECT_EQ(null.toUtf8(), "");
}

TEST(PlatformStringTest, CopiesShareTextAndCompareByValue) {
  const PlatformString a = PlatformString::fromUtf8("Grüße");
  const PlatformString b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, PlatformString(u"Grüße"));
  EXPECT_NE(a, PlatformString(u"Gruße"));
  // The size counts UTF-16 units, not the 7 bytes of the UTF-8 form.
  EXPECT_EQ(a.size(), 5u);
}

TEST(Utf8Test, RoundTripsEveryPlane) {
  // ASCII, two-, three- and four-byte forms, and the largest code point.
  using namespace std::string_literals;
  // The s suffix keeps the length, so the embedded nul and the z after it are part of the test.
  const std::string text = "a\u00e9\u20ac\U0001F697\U0010FFFF\u0000z"s;
  const std::u16string wide = utf8ToUtf16(text);
  EXPECT_EQ(wide, u"a\u00e9\u20ac\U0001F697\U0010FFFF\u0000z"s);
  // Three single units, two pairs, the nul and the z: 3 + 4 + 2 = 9.
  EXPECT_EQ(wide.size(), 9u);  // two surrogate pairs
  EXPECT_EQ(utf16ToUtf8(wide), text);
}

struct InvalidUtf8Case {
  const char* name;
  std::string input;
  std::u16string expected;
};

TEST(Utf8Test, InvalidSequencesBecomeReplacementCharacters) {
  // A sequence that starts validly and is then cut gives one replacement: E2 82 before "z" becomes
  // a single U+FFFD. Where the second byte can never follow the lead, as with 80 after E0, each
  // byte is replaced separately, so E0 80 AF gives three.
  const InvalidUtf8Case cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"lone lead at end", "a\xC3", u"a\uFFFD"},
      {"cut three-byte form", "\xE2\x82z", u"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid byte FF", "\xFF", u"\uFFFD"},
      {"cut four-byte then ASCII", "\xF0\x9F\x9A!", u"\uFFFD!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.input), c.expected) << c.name;
  }
}

TEST(Utf16Test, LoneSurrogatesBecomeReplacementCharacters) {
  const std::u16string highAlone = {u'a', char16_t(0xD83D), u'b'};
  const std::u16string lowAlone = {char16_t(0xDE97)};
  const std::u16string highAtEnd = {u'x', char16_t(0xD83D)};
  // EF BF BD is U+FFFD in UTF-8. The literal is split because "b" is a hex digit and would
  // otherwise be read as part of the last escape.
  EXPECT_EQ(utf16ToUtf8(highAlone), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(utf16ToUtf8(lowAlone), "\xEF\xBF\xBD");
  EXPECT_EQ(utf16ToUtf8(highAtEnd), "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace platform
