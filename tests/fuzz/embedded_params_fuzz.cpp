// A moving block's "params" text on arbitrary input: never throws, and the
// times and distances it yields are finite, the shortened phases no shorter
// than half a second, and its motion stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "world/sections/EmbeddedParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const EmbeddedParams p = readEmbeddedParams(text, 0.4f);
  for (const EmbeddedAxis* axis : {&p.x, &p.y}) {
    if (!std::isfinite(axis->timeUp) || !std::isfinite(axis->timeDown) || !std::isfinite(axis->delta)) std::abort();
    if (axis->increaseSpeed && (axis->timeUp < 0.5f || axis->timeDown < 0.5f)) std::abort();
  }
  EmbeddedMotion motion(p);
  float restX = 0.0f, restY = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    const EmbeddedStep step = motion.step(1.0 / 60.0, 1.0f, restX, restY, true);
    if (step.soundCount > 4) std::abort();
    // The body is moved by these: they must be finite, also for zero times.
    if (step.moved && (!std::isfinite(step.offsetX) || !std::isfinite(step.offsetY))) std::abort();
  }
  return 0;
}
