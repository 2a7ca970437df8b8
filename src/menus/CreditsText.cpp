/*
 * Cuts a credits text held in memory into trimmed lines in a single pass and marks those that hold
 * a web address.
 */
#include "menus/CreditsText.h"

namespace {
bool isTrailingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::vector<CreditsLine> splitCreditsLines(const char* bytes, std::size_t size) {
  std::vector<CreditsLine> lines;
  if (!bytes) return lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != '\n') continue;
    // For "Art\r\n" the line feed is at 4 and end steps back to 3, which leaves "Art".
    std::size_t end = i;
    while (end > start && isTrailingBlank(bytes[end - 1])) --end;
    CreditsLine line;
    line.text.assign(bytes + start, end - start);
    line.web = line.text.find("http") != std::string::npos || line.text.find("www") != std::string::npos;
    lines.push_back(std::move(line));
    start = i + 1;
  }
  return lines;
}
