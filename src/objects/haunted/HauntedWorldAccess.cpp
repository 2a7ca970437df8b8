#include "objects/haunted/HauntedWorldAccess.h"

#include "foundation/DisplayFacts.h"
#include "world/WorldHost.h"

namespace haunted {

float groundAt(WorldHost* host, float x) {
  if (!host || !host->runStage()) return 0.0f;
  return host->getTerrainHeight(x, false, false);
}

PlayerCar* vehicleOf(WorldHost* host) { return host ? host->runVehicle() : nullptr; }

Display currentDisplay() {
  Display d;
  const DisplayFacts& facts = displayFacts();
  d.lowResolution = facts.resolutionTier == 0;
  // 0 means the window was never measured (no start-up): not a small screen.
  d.smallScreen = facts.screenLongSide > 0 && facts.screenLongSide <= 640;
  return d;
}

}  // namespace haunted
