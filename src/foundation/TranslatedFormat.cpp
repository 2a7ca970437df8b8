/*
 * Sorts the arguments into one queue per type, then walks the text once and hands each conversion
 * the next value from its own queue. The result is built aside and moved out only when the whole
 * text has fitted. The lookup tries the translation first, then the key itself as the format, and
 * returns the key unfilled when neither fits.
 */
#include "foundation/TranslatedFormat.h"

#include <cstddef>
#include <cstdio>

#include "foundation/Localization.h"

namespace {

// The number with that many decimals, as "%.Nf" prints it.
std::string fixedDecimals(double value, int decimals) {
  // Without a buffer snprintf only measures. The string gets one byte more for the terminator,
  // which the resize cuts off: 2.5 with one decimal measures 3, takes 4 and ends as "2.5".
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

bool fillByType(const char* text, const std::vector<TextArg>& args, std::string& out) {
  std::vector<const int*> ints;
  std::vector<const std::string*> strings;
  std::vector<const double*> numbers;
  for (const TextArg& arg : args) {
    if (const int* value = std::get_if<int>(&arg)) ints.push_back(value);
    if (const std::string* value = std::get_if<std::string>(&arg)) strings.push_back(value);
    if (const double* value = std::get_if<double>(&arg)) numbers.push_back(value);
  }
  std::string result;
  std::size_t nextInt = 0;
  std::size_t nextString = 0;
  std::size_t nextNumber = 0;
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
    } else if (conversion == '.' && p[2] >= '0' && p[2] <= '9' && p[3] == 'f') {
      if (nextNumber >= numbers.size()) return false;
      result += fixedDecimals(*numbers[nextNumber++], p[2] - '0');
      // With the shared step below, "%.2f" moves p from '%' to '2' and then to 'f', and the loop
      // passes it.
      p += 2;
    } else {
      return false;  // widths, other types and a lone trailing '%'
    }
    ++p;
  }
  // A value left over is a mismatch too, so a translation that drops an argument is refused.
  if (nextInt != ints.size() || nextString != strings.size() || nextNumber != numbers.size()) return false;
  out = std::move(result);
  return true;
}

std::string formatTranslated(const char* key, const std::vector<TextArg>& args) {
  std::string out;
  if (fillByType(Localization::translate(key), args, out)) return out;
  if (fillByType(key, args, out)) return out;
  return key;
}
