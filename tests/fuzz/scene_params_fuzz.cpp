// A placed scene object's "params" text on arbitrary input: never throws,
// and the colours and turn it yields are usable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "world/scene/WorldSceneObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SceneObjectParams params = readSceneObjectParams(std::string(reinterpret_cast<const char*>(data), size));
  for (int channel : {params.colorTintR, params.colorTintG, params.colorTintB})
    if (channel < 0 || channel > 255) std::abort();
  if (!std::isfinite(params.rotation)) std::abort();
  return 0;
}
