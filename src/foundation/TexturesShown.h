#pragma once
// The pictures a scene shows: those of its visible sprites, batches (bitmap
// labels) and particle systems, and those of nodes that draw pictures of
// their own and name them (`ShowsTextures`). Screen changes use it to keep
// what the incoming screen shows and to read its pictures ahead.
#include <cstddef>
#include <functional>

namespace cocos2d {
class CCNode;
class CCTexture2D;
}  // namespace cocos2d

// A node that draws pictures without a sprite (the ground, the sky).
class ShowsTextures {
 public:
  virtual ~ShowsTextures() = default;
  virtual void forEachTextureShown(const std::function<void(cocos2d::CCTexture2D*)>& visit) const = 0;
};

// Every picture shown under `node` (visible nodes only), possibly more than once.
void forEachTextureShownBy(cocos2d::CCNode* node, const std::function<void(cocos2d::CCTexture2D*)>& visit);

// Has the parked pictures shown under `node` decoded on worker threads, so a
// screen about to show does not read them all in its first frame. Decoded
// pictures wait while the outgoing screen's are still held, so only the
// first `budgetBytes` of them (in the order shown) are asked for; the rest
// are read by their first draw as before. Nothing while the director does
// not draw (headless runs with drawing off).
void decodeAheadTexturesShownBy(cocos2d::CCNode* node, size_t budgetBytes);
