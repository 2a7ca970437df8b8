#include "foundation/TitleCase.h"

#include <cstdint>

#include "cocos2d.h"
#include "foundation/Localization.h"

namespace {

constexpr std::uint32_t kDottedCapitalI = 0x130;
constexpr std::uint32_t kDotlessSmallI = 0x131;

// The lower-case letter of a capital, or the code point itself.
std::uint32_t lowerCase(std::uint32_t c, bool turkish) {
  if (turkish && c == 'I') return kDotlessSmallI;
  if (c == kDottedCapitalI) return 'i';
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1, not the sign ×
  if (c == 0x178) return 0xFF;                              // Ÿ
  // Latin Extended-A pairs capital and small: even-odd, then odd-even
  // from Ĺ to Ň and from Ź to Ž.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 0) ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) return (c % 2 == 0) ? c + 1 : c;
  return c;
}


}  // namespace

std::string titleCaseWords(const std::string& utf8, bool turkish) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  // wchar_t holds whole code points on Linux.
  std::wstring out;
  out.reserve(utf8.size());
  bool wordStart = true;
  for (std::size_t at = 0; at < utf8.size();) {
    std::uint32_t c = 0;
    at += static_cast<std::size_t>(Localization::decodeUtf8(bytes + at, utf8.size() - at, c));
    out += static_cast<wchar_t>(wordStart ? c : lowerCase(c, turkish));
    wordStart = c == ' ';
  }
  return cocos2d::CCUnicodeToUtf8(out.c_str());
}
