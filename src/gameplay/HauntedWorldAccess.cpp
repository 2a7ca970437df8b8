#include "foundation/DisplayFacts.h"
#include "objects/haunted/HauntedWorldAccess.h"

#include "gameplay/GameContentLayer.h"

namespace haunted {

float groundAt(GameContentLayer* layer, float x) {
  if (!layer || !layer->stage) return 0.0f;
  return layer->getTerrainHeight(x, false, false);
}

PlayerCar* vehicleOf(GameContentLayer* layer) { return layer ? layer->car : nullptr; }

Display currentDisplay() {
  Display d;
  const DisplayFacts& facts = displayFacts();
  d.lowResolution = facts.resolutionTier == 0;
  // 0 means the window was never measured (no start-up): not a small screen.
  d.smallScreen = facts.screenLongSide > 0 && facts.screenLongSide <= 640;
  return d;
}

}  // namespace haunted
