/*
 * Checks how locale settings become an ordered list of language tags. The table passes the four
 * values straight to preferredLanguagesFrom, so it does not depend on the machine's environment;
 * the last test sets real variables and goes through preferredLanguages.
 */
#include <gtest/gtest.h>

#include "platform/Languages.h"
#include "temp_folder.h"

namespace platform {
namespace {

using Languages = std::vector<std::string>;

// A null pointer stands for a variable that is not set, as opposed to one set to an empty string.
// The name serves only to label a failure.
struct LanguageCase {
  const char* name;
  const char* language;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  Languages expected;
};

TEST(LanguagesTest, EnvironmentTable) {
  // An unusable LANGUAGE lets the search go on, so "C" with LANG es_MX gives es-MX. A POSIX in
  // LC_ALL ends it: LANG de_DE is ignored and the result is en-US.
  const LanguageCase cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, nullptr, {"en-US"}},
      {"LANG only", nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de-DE"}},
      {"encoding and modifier dropped", nullptr, nullptr, nullptr, "sr_RS.UTF-8@latin", {"sr-RS"}},
      {"language without territory", nullptr, nullptr, nullptr, "fi", {"fi"}},
      {"LC_ALL wins", nullptr, "it_IT", "fr_FR", "de_DE", {"it-IT"}},
      {"LC_MESSAGES before LANG", nullptr, nullptr, "fr_FR", "de_DE", {"fr-FR"}},
      {"empty LC_ALL counts as unset", nullptr, "", "fr_FR", "de_DE", {"fr-FR"}},
      {"C locale", nullptr, nullptr, nullptr, "C", {"en-US"}},
      {"POSIX in LC_ALL decides", nullptr, "POSIX", nullptr, "de_DE", {"en-US"}},
      {"C.UTF-8", nullptr, nullptr, nullptr, "C.UTF-8", {"en-US"}},
      {"LANGUAGE list", "pt_BR:pt:en", nullptr, nullptr, "de_DE", {"pt-BR", "pt", "en"}},
      {"LANGUAGE skips empty and C entries", "::C:nb_NO::POSIX", nullptr, nullptr, nullptr, {"nb-NO"}},
      {"LANGUAGE duplicates kept once", "de_DE:de_DE.UTF-8:de", nullptr, nullptr, nullptr, {"de-DE", "de"}},
      {"LANGUAGE with nothing usable falls back", "C", nullptr, nullptr, "es_MX", {"es-MX"}},
      {"empty LANGUAGE", "", nullptr, nullptr, "ja_JP.eucJP", {"ja-JP"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preferredLanguagesFrom(c.language, c.lcAll, c.lcMessages, c.lang), c.expected) << c.name;
  }
}

TEST(LanguagesTest, ReadsTheProcessEnvironment) {
  platform_test::ScopedEnv language("LANGUAGE", "ko_KR:en_GB");
  // Set to a language missing from the expected list, so the test would notice if LANG were mixed
  // in with LANGUAGE.
  platform_test::ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(preferredLanguages(), (Languages{"ko-KR", "en-GB"}));
}

}  // namespace
}  // namespace platform
