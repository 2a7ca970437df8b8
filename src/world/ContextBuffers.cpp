/*
 * Compares the remembered context generation with the director's present one to choose between
 * refilling a buffer and recreating it.
 */
#include "world/ContextBuffers.h"

#include "cocos2d.h"
#include "foundation/VertexBuffer.h"

namespace {
unsigned int currentGeneration() { return cocos2d::CCDirector::sharedDirector()->getGLContextGeneration(); }
}  // namespace

ContextBuffers::ContextBuffers() : generation_(currentGeneration()) {}

// Leaves generation_ alone, so after a rebuild each buffer of the pass is recreated; call
// markCurrent only after the last one.
void ContextBuffers::send(VertexBuffer* buffer) const {
  if (!buffer) return;
  if (generation_ == currentGeneration())
    buffer->upload();
  else
    buffer->recreate();
}

void ContextBuffers::markCurrent() { generation_ = currentGeneration(); }
