// The packaged part library as the game reads it: scrambled bytes in,
// unscrambled, parsed, records out. Nothing may throw or crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "garage/GarageLibJsonParser.h"
#include "garage/GarageScramble.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  scrambleGarageBytes(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  PartMap parts;
  GarageLibJsonParser::getInstance()->readLibraryText(bytes, parts);
  for (const auto& [id, part] : parts) {
    part->getCardsForNextLevel();
    part->hasAllCards();
  }
  return 0;
}
