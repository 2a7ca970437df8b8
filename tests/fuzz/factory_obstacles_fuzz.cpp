// A block record's settings as the sandbag stack, the barrel stack, the log
// row and the conveyor belt read them, on arbitrary input: never throws,
// and what they give is something the physics can build.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "objects/FactoryBelt.h"
#include "objects/LogObstacle.h"
#include "objects/NuclearBarrelStack.h"
#include "objects/SandbagStack.h"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}
bool finite(float v) { return std::isfinite(v); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const SandbagStack::Settings bags = SandbagStack::readSettings(text);
  check(bags.width > 0.0f && bags.height > 0.0f && bags.density > 0.0f);
  check(bags.friction >= 0.0f && bags.restitution >= 0.0f);
  check(finite(bags.width) && finite(bags.height) && finite(bags.emissionInterval) && finite(bags.fadeTime));
  check(finite(bags.tint.r) && finite(bags.tint.a) && finite(bags.variance.r) && finite(bags.variance.a));

  const NuclearBarrelStack::Settings barrels = NuclearBarrelStack::readSettings(text);
  check(finite(barrels.emissionInterval) && finite(barrels.lifetime));

  if (const auto logs = LogObstacle::readSettings(text)) {
    check(finite(logs->length) && finite(logs->height) && finite(logs->logWidth) && finite(logs->amplitude));
    check(logs->restitution >= 0.0f && logs->density >= 0.0f);
    // The count of a grown row, capped as a row is: never a division by zero.
    const float length = std::min(logs->length + 100.0f, LogObstacle::kMaxLength);
    const int count = LogObstacle::logCount(length, static_cast<int>(logs->logWidth));
    check(count >= 0 && count <= static_cast<int>(LogObstacle::kMaxLength));
  }

  if (const auto belt = FactoryBelt::readSettings(text)) {
    check(finite(belt->speed) && belt->friction >= 0.0f && belt->restitution >= 0.0f && belt->density >= 0.0f);
    const float grown = FactoryBelt::grownSpeed(belt->speed, belt->increaseSpeed, 20.0f);
    check(finite(grown));
    if (belt->increaseSpeed) check(std::fabs(grown) <= FactoryBelt::kMaxSpeed);
    const float width = std::fabs(belt->speed);
    check(FactoryBelt::pieceOffsets(width).size() <= 2050u);
  }
  return 0;
}
