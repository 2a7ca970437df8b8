/*
 * Edits strings in place and shortens the platform's first language tag; with no preferred
 * language the code is empty.
 */
#include "foundation/TextUtils.h"

#include <vector>

#include "platform/Languages.h"

void replaceAll(std::string& text, const std::string& search, const std::string& replacement) {
  if (search.empty()) return;
  std::size_t pos = 0;
  while ((pos = text.find(search, pos)) != std::string::npos) {
    text.replace(pos, search.size(), replacement);
    // Stepping over the inserted text keeps "a" replaced by "aa" from matching its own output
    // forever.
    pos += replacement.size();
  }
}

std::string systemLanguageCode() {
  const std::vector<std::string> languages = platform::preferredLanguages();
  if (languages.empty()) return {};
  std::string code = languages.front();
  if (code.size() > 2) code.resize(2);
  return code;
}
