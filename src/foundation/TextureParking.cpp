#include "foundation/TextureParking.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <functional>

#include "cocos2d.h"
#include "gl/ccShaderCompiler.h"

using namespace cocos2d;

namespace {

constexpr int kLargeBlockBytes = 2 << 20;

CCTexture2D* textureDrawnBy(CCNode* node) {
  if (auto* sprite = dynamic_cast<CCSprite*>(node)) return sprite->getTexture();
  // Bitmap labels are batches too.
  if (auto* batch = dynamic_cast<CCSpriteBatchNode*>(node)) return batch->getTexture();
  if (auto* particles = dynamic_cast<CCParticleSystem*>(node)) return particles->getTexture();
  return nullptr;
}

// The pictures of the visible sprites, batches and particles under `node`.
// Other kinds of node are not looked into: theirs are read again if drawn.
void noteTexturesShownBy(CCNode* node) {
  if (!node || !node->isVisible()) return;
  if (CCTexture2D* texture = textureDrawnBy(node)) texture->noteUse();
  if (CCArray* children = node->getChildren()) {
    for (CCObject* child : children->data()) noteTexturesShownBy(static_cast<CCNode*>(child));
  }
}

}  // namespace

int TextureParking::frameUpdate(CCScene* runningScene) {
  if (auto* transition = dynamic_cast<CCTransitionScene*>(runningScene)) {
    // Once the incoming scene is the one drawn, the outgoing one's pictures
    // can go before the incoming one's are read: the two never add up. What
    // the incoming scene shows stays, so a picture both draw (the menu
    // background, the font page) is not read from its file again.
    if (m_parkedBehindTransition || !transition->isShowingIncoming()) return 0;
    m_parkedBehindTransition = true;
    const unsigned int period = CCTexture2D::beginUsePeriod();
    noteTexturesShownBy(transition->getInScene());
    return parkUnusedSince(period);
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
  if (m_settled && m_shownScene != m_settledWatchFrom) {
    std::function<void(unsigned int)> settled = std::move(m_settled);
    m_settled = nullptr;
    settled(m_usePeriod);
  }
  // What was decoded ahead for this screen and not drawn is not wanted now,
  // nor the shader compiler the screen's making may have needed.
  CCTextureCache::sharedTextureCache()->dropDecodedAhead();
  const bool compilerReleased = ccReleaseShaderCompilerIfUsed();
  return parkUnusedSince(m_usePeriod, compilerReleased);
}

void TextureParking::whenNextScreenSettles(std::function<void(unsigned int usePeriod)> settled) {
  m_settled = std::move(settled);
  m_settledWatchFrom = m_shownScene;
}

int TextureParking::parkUnusedSince(unsigned int usePeriod, bool otherMemoryFreed) {
  const size_t parked = CCTextureCache::sharedTextureCache()->parkTexturesUnusedSince(usePeriod);
#if defined(__GLIBC__)
  // The freed storage lies between live blocks; hand its pages back.
  if (parked > 0 || otherMemoryFreed) malloc_trim(0);
#else
  (void)otherMemoryFreed;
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
