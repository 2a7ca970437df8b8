/*
 * Loads the tiling textures, works out the mud amount and describes the vertex layout for the
 * strip attachments, and notices when their buffers belong to a lost context. A drawing class asks
 * stale() before it uses its buffers and passes them to renew() if they are out of date.
 */
#include "vehicles/attachments/AttachmentGL.h"

#include <algorithm>
#include <string>

#include "foundation/AssetVariant.h"
#include "foundation/VertexBuffer.h"
#include "world/Stage.h"

using namespace cocos2d;

namespace attachments {

CCTexture2D* loadRepeatingTexture(const char* baseName) {
  const std::string file = resolveTextureFile(baseName ? baseName : "");
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file.c_str());
  if (!texture) {
    CCLog("Attachment texture missing: %s", baseName ? baseName : "(null)");
    return nullptr;
  }
  texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  // The texture cache keeps its own reference; this one is the caller's to release.
  texture->retain();
  return texture;
}

float mudTint(Stage* stage, float mudTravel, float cap) {
  if (!stage || stage->getTerrainKind() != kMudPoolTerrain) return 0.0f;
  // A travel of 300 gives 0.3; with a cap of 0.5, a travel of 800 gives 0.5.
  return std::min(cap, mudTravel / 1000.0f);
}

void describeStripVertex(VertexBuffer& buffer) {
  buffer.addAttribute(kCCVertexAttrib_Position, 3);
  buffer.addAttribute(kCCVertexAttrib_TexCoords, 2);
}

ContextWatch::ContextWatch() : generation_(CCDirector::sharedDirector()->getGLContextGeneration()) {}

bool ContextWatch::stale() const { return generation_ != CCDirector::sharedDirector()->getGLContextGeneration(); }

void ContextWatch::renew(std::initializer_list<VertexBuffer*> buffers) {
  for (VertexBuffer* buffer : buffers)
    if (buffer) buffer->recreate();
  generation_ = CCDirector::sharedDirector()->getGLContextGeneration();
}

}  // namespace attachments
