/*
 * Decodes by looking each character up in a reverse table, built on the first call, and collecting
 * four 6-bit values into three bytes.
 */
#include "foundation/Base64.h"

#include <array>

#include "foundation/StartupTables.h"

namespace {
constexpr int kNotInAlphabet = -1;

std::array<int, 256> buildReverseTable() {
  std::array<int, 256> table;
  table.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < base64Alphabet.size(); ++i)
    table[static_cast<unsigned char>(base64Alphabet[i])] = static_cast<int>(i);
  return table;
}
}  // namespace

std::string base64Decode(std::string_view text) {
  static const std::array<int, 256> reverse = buildReverseTable();
  std::string out;
  // An upper bound that saves regrowth: 10 characters reserve 9 bytes and yield at most 7.
  out.reserve(text.size() / 4 * 3 + 3);
  unsigned group = 0;  // up to 24 bits of the current group
  int count = 0;
  for (const char c : text) {
    const int value = reverse[static_cast<unsigned char>(c)];
    // Spaces and line breaks end the decoding too; what was decoded so far is kept.
    if (value == kNotInAlphabet) break;  // "=" included
    group = (group << 6) | static_cast<unsigned>(value);
    if (++count == 4) {
      out.push_back(static_cast<char>((group >> 16) & 0xFF));
      out.push_back(static_cast<char>((group >> 8) & 0xFF));
      out.push_back(static_cast<char>(group & 0xFF));
      group = 0;
      count = 0;
    }
  }
  // A partial group of k characters yields its first k - 1 bytes.
  if (count > 1) {
    // Shifts the bits to where a full group has them. "TWE" holds 18 bits, moves up by 6 and
    // yields the two bytes "Ma"; a single leftover character has too few bits for a byte and is
    // dropped.
    group <<= 6 * (4 - count);
    out.push_back(static_cast<char>((group >> 16) & 0xFF));
    if (count == 3) out.push_back(static_cast<char>((group >> 8) & 0xFF));
  }
  return out;
}
