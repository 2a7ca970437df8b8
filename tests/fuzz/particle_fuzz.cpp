// Particle plists: any bytes give an emitter definition within bounds or a
// clean error.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "particles/CCParticleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto definition = cocos2d::CCParticleFile::parse(fuzz::text(data, size), &error);
  if (!definition) return 0;
  if (definition->maxParticles > 10000 || !std::isfinite(definition->speed) || !std::isfinite(definition->life))
    std::abort();
  return 0;
}
