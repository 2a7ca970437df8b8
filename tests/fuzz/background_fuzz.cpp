// Stage background files: any bytes give bounded layers or none.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "world/BackgroundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<BackgroundLayer> layers;
  parseBackgroundFile(fuzz::text(data, size), "stage_data/fuzz_background.json", layers);
  for (const BackgroundLayer& layer : layers)
    if (layer.count < 0 || layer.count > 256 || !std::isfinite(layer.scaleX) || !std::isfinite(layer.speedX))
      std::abort();
  return 0;
}
