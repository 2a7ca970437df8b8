#pragma once
// After a screen change, the textures the new screen does not draw give up
// their GL memory (they come back from their files when drawn again): a run
// does not carry the menus' pictures, and the menus not the run's. The
// driver's shader compiler gives back its memory then too, through the
// frames of a screen change (where new drawing states first show) the
// software driver's code generator its pages, and once per new kind of
// screen the code of every library (what start-up and the last screen ran).
#include <cstddef>
#include <functional>
#include <typeindex>

namespace cocos2d {
class CCScene;
}

class TextureParking {
 public:
  // Frames the new screen draws before the textures it did not draw are parked.
  static constexpr int kSettleFrames = 2;
  // While a transition still shows the outgoing scene, pictures of the
  // incoming one that workers have decoded are uploaded, up to this much a
  // frame: the frame that first shows the incoming scene then only draws.
  static constexpr size_t kUploadAheadBytesPerFrame = 4u << 20;

  // Once per frame, before drawing, with the director's running scene. A
  // transition counts as no change yet, except that when it starts showing
  // the incoming scene every texture is parked that the incoming scene's
  // visible sprites, batches and particles do not show. Returns the number
  // of textures parked in this frame.
  int frameUpdate(cocos2d::CCScene* runningScene);

  // Once, when the next screen (not the one shown now) has settled, before
  // its unused textures are parked: with the use period its frames drew in.
  void whenNextScreenSettles(std::function<void(unsigned int usePeriod)> settled);

 private:
  // `otherMemoryFreed`: give freed pages back even if nothing was parked.
  int parkUnusedSince(unsigned int usePeriod, bool otherMemoryFreed = false);
  static void trimHeap();
  void uploadDecodedAheadFor(cocos2d::CCScene* incoming);

  std::function<void(unsigned int)> m_settled;
  cocos2d::CCScene* m_settledWatchFrom = nullptr;  // compared only

  cocos2d::CCScene* m_shownScene = nullptr;  // compared only, never dereferenced
  cocos2d::CCScene* m_codeReleasedFor = nullptr;  // compared only
  // The kind of the last screen (not a fade) the code was let go for.
  std::type_index m_codeReleasedKind = typeid(void);
  bool m_parkedBehindTransition = false;
  unsigned int m_usePeriod = 0;
  int m_framesToPark = -1;
};

// Decoded pictures and texture storage are large blocks that come and go
// with the screens: they are given back to the system when freed instead of
// staying in the heap for whatever comes next.
void returnLargeBlocksPromptly();
