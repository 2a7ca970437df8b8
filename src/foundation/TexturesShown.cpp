#include "foundation/TexturesShown.h"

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
  if (!node || !node->isVisible()) return;
  if (CCTexture2D* texture = textureDrawnBy(node)) visit(texture);
  if (auto* own = dynamic_cast<ShowsTextures*>(node)) {
    own->forEachTextureShown([&visit](CCTexture2D* texture) {
      if (texture) visit(texture);
    });
  }
  if (CCArray* children = node->getChildren()) {
    for (CCObject* child : children->data()) forEachTextureShownBy(static_cast<CCNode*>(child), visit);
  }
}

void decodeAheadTexturesShownBy(CCNode* node) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  // Only parked pictures are asked for, each once (the queue ignores repeats).
  forEachTextureShownBy(node, [cache](CCTexture2D* texture) { cache->decodeAhead(texture); });
}
