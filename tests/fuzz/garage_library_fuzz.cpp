// The packaged part library as the game reads it: scrambled bytes in,
// unscrambled, parsed, records out. Nothing may throw or crash, and nothing
// that reaches the coins or the physics is out of bounds: no negative price
// or dust, no weight below 0, level counts within the cost tables, and a
// finite value at every level of every property. Inputs that begin like
// JSON are taken as already unscrambled, so seeds can be written plainly.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "garage/GarageGachaEngine.h"
#include "garage/GarageLibJsonParser.h"
#include "garage/GarageScramble.h"

namespace {

bool finiteAtEveryLevel(LibPart& part) {
  const int top = topLevelOfRarity(part.rarity);
  const int level = part.level;
  bool finite = true;
  for (int i = 0; i < 8; ++i) {
    const PartProperty* property = part.getProperty(i);
    if (!property) continue;
    for (part.level = 0; part.level <= top; ++part.level)
      finite = finite && std::isfinite(part.getValueAtLevel(*property)) && std::isfinite(part.getLevelStep(*property));
  }
  part.level = level;
  return finite;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.empty() || bytes[0] != '{') scrambleGarageBytes(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  PartMap parts;
  GarageLibJsonParser::getInstance()->readLibraryText(bytes, parts);
  const GarageGachaEngine* engine = GarageGachaEngine::getInstance();
  for (int rarity = 0; rarity < 4; ++rarity) {
    if (engine->dustByRarity[rarity] < 0 || !(engine->rarityWeights[rarity] >= 0.0f) ||
        !std::isfinite(engine->rarityWeights[rarity]) || maxLevelsByRarity[rarity] < 1 ||
        maxLevelsByRarity[rarity] > kMostLevelSteps)
      std::abort();
  }
  for (const auto& [id, part] : parts) {
    if (part->price < 0 || !finiteAtEveryLevel(*part)) std::abort();
    part->getCardsForNextLevel();
    part->hasAllCards();
  }
  return 0;
}
