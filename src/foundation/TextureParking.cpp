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
  if (auto* transition = dynamic_cast<CCTransitionScene*>(runningScene)) {
    // Once the incoming scene is the one drawn, the outgoing one's pictures
    // can go before the incoming one's are read: the two never add up.
    if (m_parkedBehindTransition || !transition->isShowingIncoming()) return 0;
    m_parkedBehindTransition = true;
    return parkUnusedSince(CCTexture2D::beginUsePeriod());
  }
  if (runningScene && runningScene != m_shownScene) {
    m_shownScene = runningScene;
    m_parkedBehindTransition = false;
    m_usePeriod = CCTexture2D::beginUsePeriod();
    m_framesToPark = kSettleFrames;
    return 0;
  }
  if (m_framesToPark < 0) return 0;
  if (m_framesToPark-- > 0) return 0;
  return parkUnusedSince(m_usePeriod);
}

int TextureParking::parkUnusedSince(unsigned int usePeriod) {
  const size_t parked = CCTextureCache::sharedTextureCache()->parkTexturesUnusedSince(usePeriod);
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
