// The printf check of translations: a text it passes for a key is formatted
// with exactly that key's arguments, so here it is, with printf itself and
// with the safe filler, under the sanitizers.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "foundation/Localization.h"
#include "foundation/TranslatedFormat.h"

namespace {

// Widths like "%999999999s" are legal and only slow; they prove nothing here.
bool hasHugeNumber(const std::string& text) {
  int run = 0;
  for (char c : text) {
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run > 3) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string candidate = fuzz::text(data, size);
  if (std::memchr(candidate.data(), '\0', candidate.size())) return 0;
  const std::vector<std::string> conversions = Localization::formatConversions(candidate);
  char out[256];
  std::string filled;
  const bool plainFormat = !hasHugeNumber(candidate);
  if (conversions == Localization::formatConversions("You have been rewarded %s coins. ")) {
    if (plainFormat) std::snprintf(out, sizeof out, candidate.c_str(), "1,000");
    fillByType(candidate.c_str(), {std::string("1,000")}, filled);
  }
  if (conversions == Localization::formatConversions("%d of %s")) {
    if (plainFormat) std::snprintf(out, sizeof out, candidate.c_str(), 3, "ten");
    fillByType(candidate.c_str(), {3, std::string("ten")}, filled);
  }
  if (conversions == Localization::formatConversions("Level %d: Reach %dm")) {
    if (plainFormat) std::snprintf(out, sizeof out, candidate.c_str(), 4, 500);
    fillByType(candidate.c_str(), {4, 500}, filled);
  }
  if (conversions == Localization::formatConversions("FLIGHT TIME %.2f s")) {
    if (plainFormat) std::snprintf(out, sizeof out, candidate.c_str(), 1.25);
    fillByType(candidate.c_str(), {1.25}, filled);
  }
  if (conversions == Localization::formatConversions("%.2f of %d %s")) {
    if (plainFormat) std::snprintf(out, sizeof out, candidate.c_str(), 1e300, 3, "ten");
    fillByType(candidate.c_str(), {1e300, 3, std::string("ten")}, filled);
  }
  return 0;
}
