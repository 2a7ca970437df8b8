#include "foundation/TextureParking.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <functional>
#include <typeinfo>

#include "cocos2d.h"
#include "foundation/TexturesShown.h"
#include "gl/ccDriverCodePages.h"
#include "gl/ccShaderCompiler.h"
#include "textures/TextureDecodeAhead.h"

using namespace cocos2d;

namespace {

constexpr int kLargeBlockBytes = 2 << 20;

// What a screen is, by the class of its first layer (a transition: of the
// screen it brings in). A run started again from a run runs the code the
// last one ran.
std::type_index screenKind(CCScene* scene) {
  if (CCTransitionScene* transition = ccTransitionOf(scene)) {
    if (CCScene* incoming = transition->getInScene()) scene = incoming;
  }
  CCArray* children = scene->getChildren();
  CCObject* first = children && children->count() > 0 ? children->objectAtIndex(0) : scene;
  return std::type_index(typeid(*first));
}

}  // namespace

int TextureParking::frameUpdate(CCScene* runningScene) {
  CCTransitionScene* transition = ccTransitionOf(runningScene);
  bool libraryCodeReleased = false;
  if (runningScene && runningScene != m_codeReleasedFor) {
    // What ran before this screen (start-up, the last screen) is mostly not
    // run again: once per new kind of screen, every library's code goes, and
    // this screen's own comes back as it runs. Another screen of the kind
    // shown last (a run after a run) would only fault the same code back in.
    m_codeReleasedFor = runningScene;
    const std::type_index kind = screenKind(runningScene);
    if (kind != m_codeReleasedKind) {
      ccReleaseLibraryCodePages();
      libraryCodeReleased = true;
    }
    // A fade still draws the outgoing screen: the kind changes once it is gone.
    if (!transition) m_codeReleasedKind = kind;
  }
  // New drawing states come with new screens, and the driver generated their
  // code in the frame just drawn: its code generator's pages can go again.
  if (!libraryCodeReleased && (transition || runningScene != m_shownScene || m_framesToPark >= 0)) {
    ccReleaseDriverCodePages();
  }
  if (transition) {
    // Once the incoming scene is the one drawn, the outgoing one's pictures
    // can go before the incoming one's are read: the two never add up. What
    // the incoming scene shows stays, so a picture both draw (the menu
    // background, the font page) is not read from its file again.
    if (!transition->isShowingIncoming()) {
      uploadDecodedAheadFor(transition->getInScene());
      return 0;
    }
    if (m_parkedBehindTransition) return 0;
    m_parkedBehindTransition = true;
    const unsigned int period = CCTexture2D::beginUsePeriod();
    forEachTextureShownBy(transition->getInScene(), [](CCTexture2D* texture) { texture->noteUse(); });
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
  // Its workers too: a screen asks for them again when it is made.
  TextureDecodeAhead::purgeShared();
  const bool compilerReleased = ccReleaseShaderCompilerIfUsed();
  return parkUnusedSince(m_usePeriod, compilerReleased);
}

void TextureParking::uploadDecodedAheadFor(CCScene* incoming) {
  // A few pictures a frame, so the outgoing screen's frames stay short.
  size_t uploaded = 0;
  forEachTextureShownBy(incoming, [&uploaded](CCTexture2D* texture) {
    if (uploaded < kUploadAheadBytesPerFrame) uploaded += texture->uploadIfDecodedAhead();
  });
}

void TextureParking::whenNextScreenSettles(std::function<void(unsigned int usePeriod)> settled) {
  m_settled = std::move(settled);
  m_settledWatchFrom = m_shownScene;
}

int TextureParking::parkUnusedSince(unsigned int usePeriod, bool otherMemoryFreed) {
  const size_t parked = CCTextureCache::sharedTextureCache()->parkTexturesUnusedSince(usePeriod);
  // The freed storage lies between live blocks; hand its pages back.
  if (parked > 0 || otherMemoryFreed) trimHeap();
  return static_cast<int>(parked);
}

void TextureParking::trimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void returnLargeBlocksPromptly() {
#if defined(__GLIBC__)
  // Fixed thresholds: the allocator would otherwise raise them to the size of
  // the largest block freed so far (a whole font page).
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
  // One heap for every thread: the decoding workers' and the driver's own
  // threads' heaps each kept freed pages of their own (some 2.5 MiB).
  mallopt(M_ARENA_MAX, 1);
#endif
}
