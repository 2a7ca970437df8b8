/*
 * Converts between UTF-8 and UTF-16 and builds PlatformString, which holds its text as a shared
 * immutable UTF-16 string. Each direction decodes one code point at a time and hands it to an
 * append helper for the other encoding. Malformed input does not fail: it becomes U+FFFD, and
 * isUtf8 relies on that change to detect it.
 */
#include "platform/String.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Code points from 0x10000 up become a surrogate pair. U+1F600 leaves 0xF600 after the
// subtraction; its upper bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// The lead byte holds the top bits and each later byte six more. U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

// Decodes well-formed UTF-8 (the table of valid byte sequences in the
// Unicode standard). A bad sequence is replaced by one U+FFFD per maximal
// valid prefix, the replacement practice browsers and ICU share.
std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // An upper bound: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    char32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;       // no overlong forms
      if (lead == 0xED) high = 0x9F;      // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;       // no overlong forms
      if (lead == 0xF4) high = 0x8F;      // nothing above U+10FFFF
    } else {
      // Reached for 0x80 to 0xC1 and 0xF5 to 0xFF, which cannot start a sequence.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool valid = true;
    for (int k = 1; k < length; ++k, ++j) {
      // Only the second byte has a narrowed range. Later ones accept the full 0x80 to 0xBF.
      const unsigned char lo = (k == 1) ? low : 0x80;
      const unsigned char hi = (k == 1) ? high : 0xBF;
      if (j >= size || bytes[j] < lo || bytes[j] > hi) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (bytes[j] & 0x3F);
    }
    if (valid) {
      appendUtf16(out, cp);
    } else {
      out.push_back(kReplacement);
    }
    // After a failure j is at the offending byte, which is then read as a new lead. E2 82 41 gives
    // one U+FFFD followed by "A", so the letter is not swallowed.
    i = j;
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate counts only with a low one right after it. Otherwise it alone is
      // replaced, and the next unit is decoded on its own.
      if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
        const char32_t cp = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
        appendUtf8(out, cp);
        ++i;
      } else {
        appendUtf8(out, kReplacement);
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

PlatformString::PlatformString(std::u16string text)
    : text_(std::make_shared<const std::u16string>(std::move(text))) {}

PlatformString::PlatformString(std::u16string_view text)
    : text_(std::make_shared<const std::u16string>(text)) {}

PlatformString::PlatformString(const char16_t* text) {
  // A null pointer leaves text_ unset instead of constructing a string from it, which would be
  // undefined.
  if (text) text_ = std::make_shared<const std::u16string>(text);
}

// Bad bytes come back as EF BF BD and so differ from the input: FF becomes three bytes. A U+FFFD
// properly encoded in the input survives the round trip and still counts as valid.
bool isUtf8(std::string_view text) { return utf16ToUtf8(utf8ToUtf16(text)) == text; }

PlatformString PlatformString::fromUtf8(std::string_view utf8) {
  return PlatformString(utf8ToUtf16(utf8));
}

}  // namespace platform
