/*
 * Answers from an installed source when there is one, otherwise from the vehicle itself.
 */
#include "vehicles/core/TrainCarriages.h"

#include <utility>

#include "vehicles/core/PlayerCar.h"

namespace {
std::function<std::vector<b2Body*>(PlayerCar*)>& source() {
  // Built on first use, so it is ready even for calls made during static initialisation.
  static std::function<std::vector<b2Body*>(PlayerCar*)> s;
  return s;
}
}  // namespace

std::vector<b2Body*> trainCarriageBodies(PlayerCar* vehicle) {
  if (source()) return source()(vehicle);
  return vehicle ? vehicle->carriageBodies() : std::vector<b2Body*>{};
}

void setTrainCarriageSource(std::function<std::vector<b2Body*>(PlayerCar*)> s) { source() = std::move(s); }
