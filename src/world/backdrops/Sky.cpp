/*
 * Stacks textured quads that share one program and one vertex layout, position first and texture
 * coordinates after it. Scrolling does not move a quad: updateGeometry rewrites the texture
 * coordinates in the buffers and clears geometrySent, and the next draw uploads them. draw hands
 * drawLayers to the quad batcher as a callback with copies of the matrices, then leaveStateAsDrawn
 * sets the GL state that later drawing expects. A layer without a texture, or with alpha under
 * kHiddenAlpha, stays in the list but is not drawn.
 */
#include "world/backdrops/Sky.h"

#include <memory>

#include "foundation/AssetVariant.h"
#include "foundation/VertexBuffer.h"
#include "foundation/WindowArea.h"
#include "gl/CCQuadBatcher.h"
#include "gl/ccGLBlendCache.h"
#include "gl/kmGLMatrixStack.h"

using namespace cocos2d;

namespace {
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 2;
// forEachTextureShown, draw, drawLayers and leaveStateAsDrawn must test against this same limit;
// otherwise the state left behind could belong to a layer that drawLayers skips.
constexpr float kHiddenAlpha = 0.01f;

// The caller owns one reference to the result and must release it. Wrapping is set to repeat
// because tiled layers and a gradient's u run past 1.
CCTexture2D* loadRepeatingTexture(const char* name) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(resolveTextureFile(name).c_str());
  if (!texture) {
    CCLog("Sky: texture %s missing, the layer stays empty", name);
    return nullptr;
  }
  texture->retain();
  texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  return texture;
}
}  // namespace

Sky* Sky::create(CCNode* parent, int z, float width, float height, float scrollDivisorX, float scrollDivisorY) {
  auto* sky = new Sky();
  if (!sky->init()) {
    delete sky;
    return nullptr;
  }
  sky->autorelease();
  sky->program = CCShaderCache::sharedShaderCache()->programForKey("sky_gradient");
  if (sky->program) {
    sky->colorLocation = sky->program->getUniformLocation("u_color");
    sky->setShaderProgram(sky->program);
  } else {
    CCLog("Sky: program sky_gradient missing, the sky is not drawn");
  }
  sky->width = width;
  sky->height = height;
  sky->scrollDivisorX = scrollDivisorX;
  sky->scrollDivisorY = scrollDivisorY;
  if (parent) parent->addChild(sky, z);
  return sky;
}

Sky::~Sky() {
  for (SkyLayer& layer : layers) {
    if (layer.texture) layer.texture->release();
    delete layer.vertexBuffer;
  }
}

// Fills floats 0 to 2 of each vertex and leaves 3 and 4 to updateGeometry; an 800 by 480 sky gets
// corners at ±400 and ±240. It does not clear geometrySent, so updateGeometry has to follow before
// the next draw.
void Sky::writePositions(SkyLayer& layer) {
  const float hw = width / 2.0f, hh = height / 2.0f;
  // Triangle strip: top-left, bottom-left, top-right, bottom-right.
  const float corners[4][2] = {{-hw, hh}, {-hw, -hh}, {hw, hh}, {hw, -hh}};
  for (std::size_t i = 0; i < 4; ++i) {
    float* v = layer.vertexBuffer->vertex(i);
    v[0] = corners[i][0];
    v[1] = corners[i][1];
    v[2] = layer.depth;
  }
}

void Sky::addTexturedLayer(const char* textureName, float texelScale, float scrollFactor, bool gradient,
                           const CCSize& tileSize, const CCPoint& offset, const ccColor4F& color) {
  SkyLayer layer;
  layer.texture = loadRepeatingTexture(textureName);
  layer.vertexBuffer = new VertexBuffer(4);
  layer.vertexBuffer->addAttribute(kPositionAttribute, 3);
  layer.vertexBuffer->addAttribute(kTexCoordAttribute, 2);
  layer.vertexBuffer->allocate();
  layer.params = SkyLayerParams{gradient, texelScale, scrollFactor, tileSize, offset};
  layer.color = color;
  writePositions(layer);
  // The copy in the list takes over the texture reference and the buffer; SkyLayer has no
  // destructor, so the local one frees nothing. Its texture coordinates are still unwritten, so
  // call updateGeometry after adding layers.
  layers.push_back(layer);
}

void Sky::setLayerTexture(std::size_t index, const char* textureName) {
  if (index >= layers.size()) return;
  if (layers[index].texture) layers[index].texture->release();
  layers[index].texture = loadRepeatingTexture(textureName);
  updateGeometry();  // where the new picture may be sampled
}

void Sky::updateGeometry() {
  for (SkyLayer& layer : layers) {
    SkyQuadCoords q = skyQuadCoords(layer.params, width, height, focus, scrollDivisorX, scrollDivisorY);
    if (layer.texture && layer.texture->getCoverage().rowsUniform()) q = onOneColumn(q);
    const float uv[4][2] = {{q.uLeft, q.vTop}, {q.uLeft, q.vBottom}, {q.uRight, q.vTop}, {q.uRight, q.vBottom}};
    for (std::size_t i = 0; i < 4; ++i) {
      float* v = layer.vertexBuffer->vertex(i);
      v[3] = uv[i][0];
      v[4] = uv[i][1];
    }
  }
  geometrySent = false;
}

void Sky::sendGeometry() {
  if (geometrySent) return;
  for (SkyLayer& layer : layers) layer.vertexBuffer->upload();
  geometrySent = true;
}

void Sky::onScreenResize(const CCSize& size) {
  CCNode::onScreenResize(size);
  if (!followsWindow) return;
  // The whole window, bars outside the design aspect included.
  const CCSize window = windowSizeAround(size);
  width = window.width;
  height = window.height;
  for (SkyLayer& layer : layers) writePositions(layer);
  // Runs after the new size is stored, since the coordinates depend on it, and also marks the new
  // positions for upload.
  updateGeometry();
}

void Sky::forEachTextureShown(const std::function<void(CCTexture2D*)>& visit) const {
  if (!program) return;
  for (const SkyLayer& layer : layers) {
    if (layer.color.a >= kHiddenAlpha && layer.texture) visit(layer.texture);
  }
}

void Sky::draw() {
  if (!program) return;
  sendGeometry();
  kmMat4 modelView;
  kmMat4 projection;
  // Copied now because the matrix stacks may hold something else by the time the deferred callback
  // runs.
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  // Parked pictures are read back now, as drawing at once would have done:
  // not in the middle of whatever draws the waiting sky.
  for (SkyLayer& layer : layers) {
    if (layer.color.a >= kHiddenAlpha && layer.texture) layer.texture->getName();
  }
  // Drawn later, and only where the pictures drawn over it leave it showing;
  // kept alive until then.
  retain();
  // The release hangs on the last copy of the callback, so it pairs with the retain above whether
  // the callback runs or is dropped.
  const std::shared_ptr<Sky> self(this, [](Sky* sky) { sky->release(); });
  CCQuadBatcher::sharedBatcher().deferDrawInBoxes(
      [self, modelView, projection](const std::vector<CCScissorBox>& boxes) {
        self->drawLayers(modelView, projection, boxes);
      });
  leaveStateAsDrawn();
}

void Sky::drawLayers(const kmMat4& modelView, const kmMat4& projection, const std::vector<CCScissorBox>& boxes) {
  ccGLEnable(CC_GL_ALL);
  program->use();
  program->setUniformsForBuiltins(modelView, projection);
  // With blendAll zero, blending starts off and the first visible layer overwrites what is behind
  // it; with it nonzero, every layer blends by its own alpha.
  bool blending = blendAll != 0;
  if (blending) {
    glEnable(GL_BLEND);
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  for (SkyLayer& layer : layers) {
    if (layer.color.a < kHiddenAlpha || !layer.texture) continue;
    program->use();
    program->setUniformsForBuiltins(modelView, projection);
    program->setUniformLocationWith4f(colorLocation, layer.color.r, layer.color.g, layer.color.b, layer.color.a);
    ccGLBindTexture2D(layer.texture->getName());
    layer.vertexBuffer->bind();
    // Layer by layer over all the boxes: a box's pixels still get the
    // layers in order, with one state change per layer, not per box.
    for (const CCScissorBox& box : boxes) {
      glScissor(box.x, box.y, box.width, box.height);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    layer.vertexBuffer->unbind();
    // The first visible layer is opaque; later ones are premultiplied over it.
    if (!blending) {
      ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
      blending = true;
    }
  }
  glEnable(GL_BLEND);
}

// What drawing at once left behind, for whatever draws next and relies on
// it; plain GL calls, which do not make the waiting sky draw.
void Sky::leaveStateAsDrawn() {
  const SkyLayer* last = nullptr;
  for (const SkyLayer& layer : layers) {
    if (layer.color.a >= kHiddenAlpha && layer.texture) last = &layer;
  }
  glUseProgram(program->getProgram());
  glEnable(GL_BLEND);
  // With blendAll zero and no visible layer the blend function is left alone, because drawLayers
  // does not set it in that case either.
  if (blendAll != 0 || last) ccGLBlendFuncLeavingPendingDraws(blendAll != 0 ? GL_SRC_ALPHA : GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (!last) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, last->texture->getName());
  const unsigned int mask = last->vertexBuffer->enabledAttributeMask();
  for (GLuint index = 0; index < kCCVertexAttrib_MAX; ++index) {
    // Bit n stands for attribute n: with attributes 0 and 2 enabled the mask is 5, and attribute 1
    // is switched off.
    if (mask & (1u << index)) {
      glEnableVertexAttribArray(index);
    } else {
      glDisableVertexAttribArray(index);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}
