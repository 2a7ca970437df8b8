// Easing curves, base64, string helpers, number and duration formatting and
// the user's language code.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "foundation/Base64.h"
#include "foundation/Easing.h"
#include "foundation/NumberFormat.h"
#include "foundation/TextUtils.h"

namespace {

// Exercises the foundation's small helpers through tables of inputs and expected results: easing,
// base64 decoding, text replacement, number and duration formatting, and the choice of language
// code. Most tests loop over such a table and print the failing input. The language test also
// changes the process environment, which ScopedEnv puts back after each case, so no case sees the
// settings of the one before.
struct EasingCase {
  int curve;
  float t;
  float expected;
};

TEST(ApplyEasing, GivesEachCurveItsShape) {
  const double halfPi = 3.14159265358979323846 / 2.0;
  // The expected values can be worked out by hand: curve 10 at 0.25 is 4 * 0.25^3 = 0.0625, and
  // curve 5 at 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
  const EasingCase cases[] = {
      {12, 0.5f, 1.0875f},  // back out overshoots
      {11, 0.5f, 0.75f},
      {10, 0.25f, 0.0625f},
      {10, 0.75f, 0.9375f},
      {1, 0.3f, 0.3f},
      {0, 0.3f, 0.3f},  // below 1: linear
      {-7, 0.3f, 0.3f},
      {2, 0.5f, static_cast<float>(1.0 - std::cos(0.5 * halfPi))},
      {3, 0.5f, 0.125f},
      {4, 0.5f, 0.03125f},
      {5, 0.6f, 0.2f},
      {6, 0.5f, static_cast<float>(std::sin(0.5 * halfPi))},
      {7, 0.5f, 0.875f},
      {8, 0.5f, 0.96875f},
      {9, 0.4f, 0.8f},
      {13, 0.5f, 0.25f},
      {20, 0.5f, 0.25f},  // above 13: quadratic in
  };
  for (const EasingCase& c : cases)
    EXPECT_NEAR(applyEasing(c.curve, c.t), c.expected, 1e-6f) << "curve " << c.curve << " at " << c.t;
}

TEST(ApplyEasing, ClampsOutsideTheUnitInterval) {
  // The range runs past both ends of the numbered curves, so the fallbacks below 1 and above 13
  // must clamp too. The comparisons are exact: an animation has to end on 1 itself, not near it.
  for (int curve = -2; curve <= 21; ++curve) {
    EXPECT_EQ(applyEasing(curve, 1.2f), 1.0f) << curve;
    EXPECT_EQ(applyEasing(curve, 1.0f), 1.0f) << curve;
    EXPECT_EQ(applyEasing(curve, -0.1f), 0.0f) << curve;
    EXPECT_EQ(applyEasing(curve, 0.0f), 0.0f) << curve;
  }
}

struct Base64Case {
  const char* input;
  std::string expected;
};

TEST(Base64Decode, DecodesUntilTheFirstCharacterOutsideTheAlphabet) {
  // Each character carries six bits and only full bytes come out. TWE gives 18 bits, so two bytes
  // with two bits dropped; a lone T has six bits and gives none.
  const Base64Case cases[] = {
      {"", ""},
      {"TWFu", "Man"},
      {"TWE", "Ma"},        // three characters: two bytes
      {"TQ", "M"},          // two characters: one byte
      {"T", ""},            // a lone character gives nothing
      {"TWE=", "Ma"},       // padding ends the input
      {"TQ==TWFu", "M"},    // nothing after the first "="
      {"TWFu\nTWFu", "Man"},  // a line break stops decoding
      {"TW Fu", "M"},       // so does a blank
      {"+/+/", "\xfb\xff\xbf"},
      {"eyJhIjoxfQ", "{\"a\":1}"},
  };
  for (const Base64Case& c : cases) EXPECT_EQ(base64Decode(c.input), c.expected) << c.input;
}

TEST(ReplaceAll, ContinuesAfterEachReplacement) {
  struct Case {
    std::string text, search, replacement, expected;
  };
  // The search resumes behind the inserted text, so three a's become six instead of growing
  // without end. An empty search text leaves the input as it is.
  const Case cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},
      {"a.po b.po", ".po", "-lite.po", "a-lite.po b-lite.po"},
      {"abc", "", "x", "abc"},
      {"abab", "ab", "", ""},
      {"xyz", "q", "r", "xyz"},
      {"", "a", "b", ""},
  };
  // Taken by value because replaceAll edits the text in place and the table is const.
  for (Case c : cases) {
    replaceAll(c.text, c.search, c.replacement);
    EXPECT_EQ(c.text, c.expected) << c.search << " -> " << c.replacement;
  }
}

TEST(FormatThousands, PutsABlankBeforeEveryFullGroup) {
  struct Case {
    int value;
    const char* expected;
  };
  // A group of three that is full gets its blank even with no digit before it, hence the leading
  // blank of 150000 and the one after the sign of -999. INT_MIN is listed because its magnitude
  // does not fit in an int.
  const Case cases[] = {
      {1234567, "1 234 567"}, {150000, " 150 000"}, {-1234, "-1 234"}, {0, "0"},
      {7, "7"},               {-999, "- 999"},      {1000, "1 000"},
      {INT_MAX, "2 147 483 647"},
      {INT_MIN, "-2 147 483 648"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatThousands(c.value, 3), c.expected) << c.value;
}

TEST(FormatTrimLeadingBlank, DropsOnlyOneLeadingBlank) {
  EXPECT_EQ(formatTrimLeadingBlank(" 150 000"), "150 000");
  EXPECT_EQ(formatTrimLeadingBlank("  x"), " x");
  EXPECT_EQ(formatTrimLeadingBlank("1 234"), "1 234");
  EXPECT_EQ(formatTrimLeadingBlank(""), "");
}

TEST(FormatGrouped, GroupsThousandsWithoutALeadingBlank) {
  // Same value as in the tests above, where formatThousands gives a leading blank; here it must be
  // gone.
  EXPECT_EQ(formatGrouped(150000), "150 000");
  EXPECT_EQ(formatGrouped(75000), "75 000");
  EXPECT_EQ(formatGrouped(999), "999");
  EXPECT_EQ(formatGrouped(0), "0");
}

TEST(FormatToStaticBuffer, CutsAt127CharactersAndTerminates) {
  EXPECT_STREQ(formatToStaticBuffer("%s-%d", "coins", 42), "coins-42");
  const std::string longText(300, 'x');
  const char* cut = formatToStaticBuffer("%s", longText.c_str());
  // 127 characters plus the terminating null make 128 bytes.
  EXPECT_EQ(std::string(cut), std::string(127, 'x'));
}

TEST(FormatToStaticBuffer, EachThreadHasItsOwnBuffer) {
  const char* mine = formatToStaticBuffer("%s", "game thread");
  const char* theirs = nullptr;
  std::string theirText;
  std::thread other([&] {
    theirs = formatToStaticBuffer("%s", "store thread");
    // Copied while the thread still runs, since its own buffer may be gone once it has ended.
    // After the join only the address is compared.
    theirText = theirs;
  });
  other.join();
  EXPECT_NE(mine, theirs);
  EXPECT_STREQ(mine, "game thread");
  EXPECT_EQ(theirText, "store thread");
}

TEST(FormatDuration, WritesHoursMinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* expected;
  };
  // Hours are not wrapped into days: 360000 / 3600 gives 100. 3725 is 1 * 3600 + 2 * 60 + 5.
  const Case cases[] = {
      {3725, "01:02:05"}, {360000, "100:00:00"}, {0, "00:00:00"}, {59, "00:00:59"},
      {3600, "01:00:00"}, {86399, "23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatDuration(c.seconds), c.expected) << c.seconds;
}

// Sets or clears one environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Kept as a copy, because the setenv or unsetenv below may invalidate the pointer getenv
    // returned. No value at all is remembered apart from an empty one.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Not copied, so the name must outlive the object; the callers here pass string literals.
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(SystemLanguageCode, TakesTheLanguagePartOfTheFirstPreferredLanguage) {
  struct Case {
    const char *language, *lcAll, *lcMessages, *lang;
    const char* expected;
  };
  const Case cases[] = {
      {"de_AT:fr", nullptr, nullptr, "en_US.UTF-8", "de"},  // first of LANGUAGE's list
      {nullptr, "fr_FR.UTF-8@euro", "de_DE", "it_IT", "fr"},  // LC_ALL before the others
      {nullptr, nullptr, "ja_JP.UTF-8", "it_IT", "ja"},
      {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt"},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "zh"},  // the language part only
      {nullptr, nullptr, nullptr, "fi", "fi"},            // two characters stay as they are
      {nullptr, nullptr, nullptr, "C", "en"},             // no language: English
      {nullptr, nullptr, nullptr, "POSIX", "en"},
      {nullptr, "C.UTF-8", nullptr, "de_DE", "en"},  // the first set variable decides
      {nullptr, nullptr, nullptr, nullptr, "en"},
  };
  for (const Case& c : cases) {
    // All four variables are set or cleared in every case, so the settings of the machine running
    // the test cannot leak into the result.
    ScopedEnv language("LANGUAGE", c.language);
    ScopedEnv lcAll("LC_ALL", c.lcAll);
    ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(systemLanguageCode(), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
        << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
