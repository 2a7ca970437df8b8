// The credits file the About screen rolls: any bytes split into lines that
// hold no line feed and end in no blank, one line per line feed, and an
// address mark exactly where "http" or "www" appears.
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "menus/CreditsText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::vector<CreditsLine> lines = splitCreditsLines(bytes, size);
  if (lines.size() != static_cast<std::size_t>(std::count(bytes, bytes + size, '\n'))) std::abort();
  for (const CreditsLine& line : lines) {
    if (line.text.find('\n') != std::string::npos) std::abort();
    if (!line.text.empty()) {
      const char last = line.text.back();
      if (last == ' ' || last == '\t' || last == '\r') std::abort();
    }
    const bool web = line.text.find("http") != std::string::npos || line.text.find("www") != std::string::npos;
    if (web != line.web) std::abort();
  }
  return 0;
}
