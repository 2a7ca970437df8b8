/*
 * Converts between UTF-8 bytes and code points. Decoding is strict: a sequence reaches the output
 * only after its length, continuation bytes and value have been checked, and a rejected one costs
 * a single byte before the scan resumes. Encoding goes through appendUtf8 one code point at a
 * time, and lastCharacterLength finds a final character by stepping back from the end without
 * decoding the string.
 */
#include "labels/Utf8.h"

namespace cocos2d::text {

std::vector<char32_t> decodeUtf8(std::string_view utf8) {
  std::vector<char32_t> out;
  decodeUtf8(utf8, out);
  return out;
}

void decodeUtf8(std::string_view utf8, std::vector<char32_t>& out) {
  out.clear();
  // A code point takes at least one byte, so this capacity is enough for the whole loop.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
    } else {
      ++i;  // stray continuation byte or invalid lead
      continue;
    }
    // The sequence is cut off by the end of the input. Only the lead is dropped here; continuation
    // bytes after it are then skipped as stray ones.
    if (i + static_cast<size_t>(length) > utf8.size()) {
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      value = (value << 6) | (next & 0x3F);
    }
    // Smallest value allowed for each length, indexed by length. C0 80 decodes to 0, below 0x80,
    // so it is rejected as overlong.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || value < kMinimum[length] || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      // Moving one byte, not the whole length, keeps valid text behind a bad lead: E2 41 42 still
      // yields 0x41 and 0x42.
      ++i;
      continue;
    }
    out.push_back(value);
    i += static_cast<size_t>(length);
  }
}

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
    // Example: 0x1F600 becomes F0 9F 98 80.
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string encodeUtf8(const std::vector<char32_t>& codePoints) {
  std::string out;
  for (char32_t cp : codePoints) appendUtf8(out, cp);
  return out;
}

size_t lastCharacterLength(std::string_view utf8) {
  if (utf8.empty()) return 0;
  size_t start = utf8.size() - 1;
  // Walk back over at most three continuation bytes to the lead byte.
  for (int k = 0; k < 3 && start > 0 &&
                  (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80;
       ++k) {
    --start;
  }
  const auto lead = static_cast<unsigned char>(utf8[start]);
  const size_t length = utf8.size() - start;
  const size_t expected = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0                 ? 4 : 0;
  // A lead that doesn't match the bytes found counts as a stray last byte. For "a" followed by 82,
  // the walk stops at "a" with length 2 but expected 1, so the result is 1.
  return expected == length ? length : 1;
}

}  // namespace cocos2d::text
