#include "foundation/TextureParking.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cocos2d.h"

using namespace cocos2d;

namespace {
constexpr int kLargeBlockBytes = 2 << 20;
}  // namespace

int TextureParking::frameUpdate(CCScene* runningScene) {
  if (runningScene && runningScene != m_shownScene && !dynamic_cast<CCTransitionScene*>(runningScene)) {
    m_shownScene = runningScene;
    m_usePeriod = CCTexture2D::beginUsePeriod();
    m_framesToPark = kSettleFrames;
    return 0;
  }
  if (m_framesToPark < 0) return 0;
  if (m_framesToPark-- > 0) return 0;
  const size_t parked = CCTextureCache::sharedTextureCache()->parkTexturesUnusedSince(m_usePeriod);
#if defined(__GLIBC__)
  // The freed pixel storage lies between live blocks; hand its pages back.
  if (parked > 0) malloc_trim(0);
#endif
  return static_cast<int>(parked);
}

void returnLargeBlocksPromptly() {
#if defined(__GLIBC__)
  // Fixed thresholds: the allocator would otherwise raise them to the size of
  // the largest block freed so far (a whole font page).
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
#endif
}
