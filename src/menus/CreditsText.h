#pragma once
// The credits file split into the lines the About screen rolls.
#include <string>
#include <vector>

struct CreditsLine {
  std::string text;  // trailing blanks, tabs and line ends cut
  bool web = false;  // an address: drawn smaller
};

// Lines end at a line feed; text after the last one is not a line. Empty
// lines stay (they keep their gap in the roll).
std::vector<CreditsLine> splitCreditsLines(const char* bytes, std::size_t size);
