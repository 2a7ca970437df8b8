#pragma once
// The user's preferred languages as BCP-47-style tags ("de-AT"), taken from
// $LANGUAGE, else the first set of $LC_ALL, $LC_MESSAGES and $LANG.
// Never empty: falls back to ["en-US"].
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::string> preferredLanguages();

// The same rules on given values (nullptr = unset), for tests and tools.
std::vector<std::string> preferredLanguagesFrom(const char* language, const char* lcAll,
                                                const char* lcMessages, const char* lang);

// "ll_CC.encoding@modifier" -> "ll-CC"; "C", "POSIX" and "" give nothing.
std::optional<std::string> languageTagFromLocale(std::string_view locale);

}  // namespace platform
