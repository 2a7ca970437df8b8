#include "vehicles/core/TrainCarriages.h"

#include <utility>

namespace {
std::function<std::vector<b2Body*>(PlayerCar*)>& source() {
  static std::function<std::vector<b2Body*>(PlayerCar*)> s;
  return s;
}
}  // namespace

std::vector<b2Body*> trainCarriageBodies(PlayerCar* vehicle) {
  if (source()) return source()(vehicle);
  // No vehicle pulls carriages yet.
  (void)vehicle;
  return {};
}

void setTrainCarriageSource(std::function<std::vector<b2Body*>(PlayerCar*)> s) { source() = std::move(s); }
