/*
 * Walks a node tree depth first and hands the pictures of visible nodes to a callback. Decoding
 * ahead is one such walk, whose callback drops pictures that are not parked, already seen or over
 * budget before asking the texture cache.
 */
#include "foundation/TexturesShown.h"

#include <set>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

CCTexture2D* textureDrawnBy(CCNode* node) {
  if (auto* sprite = dynamic_cast<CCSprite*>(node)) return sprite->getTexture();
  // Bitmap labels are batches too.
  if (auto* batch = dynamic_cast<CCSpriteBatchNode*>(node)) return batch->getTexture();
  if (auto* particles = dynamic_cast<CCParticleSystem*>(node)) return particles->getTexture();
  return nullptr;
}

}  // namespace

void forEachTextureShownBy(CCNode* node, const std::function<void(CCTexture2D*)>& visit) {
  // A hidden node ends its whole branch, even where its children are marked visible.
  if (!node || !node->isVisible()) return;
  if (CCTexture2D* texture = textureDrawnBy(node)) visit(texture);
  // ShowsTextures is not a CCNode, so only a dynamic cast can find it; such a node may report a
  // picture above as well.
  if (auto* own = dynamic_cast<ShowsTextures*>(node)) {
    own->forEachTextureShown([&visit](CCTexture2D* texture) {
      if (texture) visit(texture);
    });
  }
  if (CCArray* children = node->getChildren()) {
    for (CCObject* child : children->data()) forEachTextureShownBy(static_cast<CCNode*>(child), visit);
  }
}

void decodeAheadTexturesShownBy(CCNode* node, size_t budgetBytes) {
  // Frames that are not drawn read no pictures: nothing would take them.
  if (!CCDirector::sharedDirector()->isDrawingEnabled()) return;
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  std::set<const CCTexture2D*> asked;
  size_t bytes = 0;
  // Only parked pictures are asked for, each once, in the order shown.
  forEachTextureShownBy(node, [&](CCTexture2D* texture) {
    if (!texture->isParked() || !asked.insert(texture).second) return;
    // Counted at four bytes a pixel: 1024 by 1024 makes 4 MiB.
    const size_t size = static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4;
    // Skips this picture but goes on: with 10 MiB allowed, after 8 a picture of 4 is passed over
    // and a later one of 2 still fits.
    if (bytes + size > budgetBytes) return;
    bytes += size;
    cache->decodeAhead(texture);
  });
}
