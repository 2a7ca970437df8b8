/*
 * Builds small round particle textures in code, so no image file is needed. Both public functions
 * go through discTexture(), which computes the pixels on first use and afterwards returns the
 * texture cached under the key.
 */
#include "particles/CCParticleTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "textures/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

constexpr int kDiscSize = 32;

// White disc whose alpha falls from the centre to the rim; `core` is the
// share of the radius that stays fully opaque.
CCTexture2D* discTexture(const char* key, float core) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  // A cache hit ignores `core`, so each value of it needs its own key.
  if (CCTexture2D* cached = cache->textureForKey(key)) return cached;
  std::vector<unsigned char> pixels(kDiscSize * kDiscSize * 4);
  const float centre = kDiscSize / 2.0f;
  for (int y = 0; y < kDiscSize; ++y) {
    for (int x = 0; x < kDiscSize; ++x) {
      // Sampling at pixel centres keeps the disc symmetric: columns 0 and 31 give -0.969 and
      // 0.969.
      const float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
      const float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
      const float r = std::sqrt(dx * dx + dy * dy);
      // With core 0.45, a pixel at r 0.725 gets 1 - 0.275 / 0.55 = 0.5.
      float alpha = r >= 1.0f ? 0.0f : r <= core ? 1.0f : 1.0f - (r - core) / (1.0f - core);
      alpha = alpha * alpha * (3.0f - 2.0f * alpha);  // smooth edge
      const auto value = static_cast<unsigned char>(std::lround(alpha * 255.0f));
      unsigned char* p = &pixels[(static_cast<size_t>(y) * kDiscSize + x) * 4];
      // Premultiplied white: every channel equals alpha.
      std::fill(p, p + 4, value);
    }
  }
  CCImage image;
  if (!image.initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::kFmtRawData, kDiscSize,
                               kDiscSize)) {
    return nullptr;
  }
  return cache->addUIImage(&image, key);
}

}  // namespace

CCTexture2D* ccParticleSoftDiscTexture() { return discTexture("/builtin/particle-soft-disc", 0.0f); }

CCTexture2D* ccParticleSnowflakeTexture() { return discTexture("/builtin/particle-snowflake", 0.45f); }

}  // namespace cocos2d
