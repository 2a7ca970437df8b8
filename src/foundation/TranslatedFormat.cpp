#include "foundation/TranslatedFormat.h"

#include <cstddef>

#include "foundation/Localization.h"

bool fillByType(const char* text, const std::vector<TextArg>& args, std::string& out) {
  std::vector<const int*> ints;
  std::vector<const std::string*> strings;
  for (const TextArg& arg : args) {
    if (const int* value = std::get_if<int>(&arg)) ints.push_back(value);
    if (const std::string* value = std::get_if<std::string>(&arg)) strings.push_back(value);
  }
  std::string result;
  std::size_t nextInt = 0;
  std::size_t nextString = 0;
  for (const char* p = text; *p; ++p) {
    if (*p != '%') {
      result += *p;
      continue;
    }
    const char conversion = p[1];
    if (conversion == '%') {
      result += '%';
    } else if (conversion == 'd' || conversion == 'i') {
      if (nextInt >= ints.size()) return false;
      result += std::to_string(*ints[nextInt++]);
    } else if (conversion == 's') {
      if (nextString >= strings.size()) return false;
      result += *strings[nextString++];
    } else {
      return false;  // widths, other types and a lone trailing '%'
    }
    ++p;
  }
  if (nextInt != ints.size() || nextString != strings.size()) return false;
  out = std::move(result);
  return true;
}

std::string formatTranslated(const char* key, const std::vector<TextArg>& args) {
  std::string out;
  if (fillByType(Localization::translate(key), args, out)) return out;
  if (fillByType(key, args, out)) return out;
  return key;
}
