/*
 * Works out the user's preferred languages, best first, from the locale variables. LANGUAGE, a
 * list split by colons, goes first; if it yields nothing, one of the other three decides, and
 * en-US is the last resort, so the list is never empty.
 */
#include "platform/Languages.h"

#include <algorithm>
#include <cstdlib>

#include "TextHelpers.h"

namespace platform {
namespace {

using text::isSet;

// A tag keeps its first place: `de_DE.UTF-8:de_DE` gives a single `de-DE`.
void addUnique(std::vector<std::string>& list, std::string tag) {
  if (std::find(list.begin(), list.end(), tag) == list.end()) list.push_back(std::move(tag));
}

}  // namespace

std::optional<std::string> languageTagFromLocale(std::string_view locale) {
  // Drop "@modifier" and ".encoding"; what is left is "ll" or "ll_CC".
  locale = locale.substr(0, locale.find('@'));
  // `sr_RS.UTF-8@latin` has become `sr_RS` by now and ends as `sr-RS`.
  locale = locale.substr(0, locale.find('.'));
  if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
  std::string tag(locale);
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

std::vector<std::string> preferredLanguagesFrom(const char* language, const char* lcAll,
                                                const char* lcMessages, const char* lang) {
  std::vector<std::string> list;
  if (isSet(language)) {
    std::string_view entries(language);
    while (!entries.empty()) {
      const auto colon = entries.find(':');
      // Without a colon, substr takes the whole rest. An empty entry between two colons gives no
      // tag.
      if (auto tag = languageTagFromLocale(entries.substr(0, colon))) addUnique(list, std::move(*tag));
      if (colon == std::string_view::npos) break;
      entries.remove_prefix(colon + 1);
    }
  }
  if (list.empty()) {
    // As the C library does: the first of these that is set decides.
    for (const char* value : {lcAll, lcMessages, lang}) {
      if (!isSet(value)) continue;
      if (auto tag = languageTagFromLocale(value)) list.push_back(std::move(*tag));
      // Stops even if the value gave no tag: LC_ALL=C hides LANG=de_DE, and the result is en-US.
      break;
    }
  }
  if (list.empty()) list.emplace_back("en-US");
  return list;
}

std::vector<std::string> preferredLanguages() {
  return preferredLanguagesFrom(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace platform
