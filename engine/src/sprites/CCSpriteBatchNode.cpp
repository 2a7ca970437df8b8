/*
 * Draws a whole tree of sprites that share one texture with a single batched call. draw() walks
 * the tree depth first, brings each visible sprite's quad into the batch's own space, collects the
 * quads in m_quads and submits them together under the matrix visit() has set.
 * visitWithoutDrawing() does the same sorting and transform updates without producing quads, and
 * describeDrawing() relies on it before it hashes and measures what draw() would output. The walks
 * cast children to sprites unchecked, so addChild() has to keep other nodes out.
 */
#include "sprites/CCSpriteBatchNode.h"
#include "nodes/CCDrawDamage.h"

#include <algorithm>
#include <optional>

#include "base/CCCommon.h"
#include "gl/CCGLProgram.h"
#include "gl/CCQuadBatcher.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "gl/kmGLMatrixStack.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

// Children of a batch node and of its sprites are sprites: addChild on
// both refuses anything else.
CCSprite* batchedSprite(CCObject* object) { return static_cast<CCSprite*>(object); }

}  // namespace

// Checks the whole subtree recursively, because the walks below static_cast every descendant and
// not just direct children. A sprite without a child array passes.
bool CCSpriteBatchNode::onlySpritesBelow(CCSprite* sprite) {
  CCArray* children = sprite->getChildren();
  if (!children) return true;
  for (CCObject* object : children->data()) {
    auto* child = dynamic_cast<CCSprite*>(object);
    if (!child || !onlySpritesBelow(child)) return false;
  }
  return true;
}

CCSpriteBatchNode::~CCSpriteBatchNode() {
  // Children may outlive us (someone else retains them): make them standalone.
  if (m_pChildren) {
    for (CCObject* object : m_pChildren->data()) {
      if (auto* sprite = dynamic_cast<CCSprite*>(object)) sprite->setBatchNode(nullptr);
    }
  }
  // Balances the retain taken in setTexture().
  CC_SAFE_RELEASE(m_pobTexture);
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity) {
  auto* batch = new CCSpriteBatchNode();
  if (batch->initWithFile(fileImage, capacity)) {
    batch->autorelease();
    return batch;
  }
  // A failed batch was never autoreleased, so it is deleted directly. On success the autorelease
  // pool owns the creation reference, and a caller that wants to keep the batch must retain it.
  delete batch;
  return nullptr;
}

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
  auto* batch = new CCSpriteBatchNode();
  if (batch->initWithTexture(texture, capacity)) {
    batch->autorelease();
    return batch;
  }
  delete batch;
  return nullptr;
}

// Starts without a texture: draw() then returns early, and addChild() takes only sprites whose
// texture is null too, until setTexture() supplies one.
bool CCSpriteBatchNode::init() {
  return initWithTexture(nullptr, kDefaultSpriteBatchCapacity);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
  if (!CCNode::init()) return false;
  setTexture(texture);
  // Capacity is only a reservation; the vector grows when more sprites are drawn.
  m_quads.reserve(capacity);
  setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
  return true;
}

bool CCSpriteBatchNode::initWithFile(const char* fileImage, unsigned int capacity) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileImage);
  return texture && initWithTexture(texture, capacity);
}

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
  if (texture != m_pobTexture) {
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
  }
  // The blend function is chosen again even when the texture is unchanged, so a call here replaces
  // a blend function set earlier. Premultiplied colours already contain their alpha, hence GL_ONE
  // as source; a null texture gets the straight alpha pair.
  if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
    m_blendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  } else {
    m_blendFunc = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  }
}

// All checks come before the base call, so a refused child is only logged and neither the batch
// nor the child changes. The texture must match because draw() binds a single one for all quads.
void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag) {
  auto* sprite = dynamic_cast<CCSprite*>(child);
  if (!sprite) {
    CCLog("CCSpriteBatchNode: only sprites can be added");
    return;
  }
  if (sprite->getTexture() != m_pobTexture) {
    CCLog("CCSpriteBatchNode: a sprite of another texture cannot be added");
    return;
  }
  if (!onlySpritesBelow(sprite)) {
    CCLog("CCSpriteBatchNode: a sprite with other nodes among its children cannot be added");
    return;
  }
  CCNode::addChild(child, zOrder, tag);
  sprite->setBatchNode(this);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
  // Membership is tested first so that a sprite belonging elsewhere keeps its own batch link. The
  // link is cleared before the base call, since removal may drop the last reference to the child.
  const bool mine = child && m_pChildren && m_pChildren->containsObject(child);
  if (mine) {
    if (auto* sprite = dynamic_cast<CCSprite*>(child)) sprite->setBatchNode(nullptr);
  }
  CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
  if (m_pChildren) {
    for (CCObject* object : m_pChildren->data()) {
      if (auto* sprite = dynamic_cast<CCSprite*>(object)) sprite->setBatchNode(nullptr);
    }
  }
  CCNode::removeAllChildrenWithCleanup(cleanup);
}

// Children are not visited: draw() walks them and draws them all at once.
void CCSpriteBatchNode::visit() {
  if (!m_bVisible) return;
  const CCDrawTracking::NodeScope drawing(this);
  // The push and pop keep this node's matrix away from whatever is drawn next. Quads are built
  // only as far as batch space, so this matrix does the rest, and windowBounds() reads it as well.
  kmGLPushMatrix();
  transform();
  draw();
  kmGLPopMatrix();
}

// Leaves sort order and sprite transforms as draw() would, without touching m_quads or issuing GL
// calls.
void CCSpriteBatchNode::visitWithoutDrawing() {
  if (!m_bVisible) return;
  nodeToParentTransform();
  if (!m_pChildren || m_pChildren->count() == 0) {
    noteChildOrderSettled();
    return;
  }
  sortAllChildren();
  const CCAffineTransform identity = CCAffineTransformMakeIdentity();
  // Direct children already live in batch space, so their parent transform is the identity and
  // never counts as changed.
  for (CCObject* object : m_pChildren->data()) settleSprite(batchedSprite(object), identity, false);
  noteChildOrderSettled();
}

// Updates a parent before its children, because each child builds on the parent's finished
// transform. The changed flag travels down so that a moved parent also affects children that did
// not move themselves. An invisible sprite ends the walk for its whole subtree.
void CCSpriteBatchNode::settleSprite(CCSprite* sprite, const CCAffineTransform& parentToBatch, bool parentChanged) {
  if (!sprite->isVisible()) return;
  const bool changed = sprite->updateTransformToBatch(parentToBatch, parentChanged);
  CCArray* children = sprite->getChildren();
  if (!children || children->count() == 0) {
    sprite->noteChildOrderSettled();
    return;
  }
  sprite->sortAllChildren();
  for (CCObject* object : children->data()) settleSprite(batchedSprite(object), sprite->getTransformToBatch(), changed);
  sprite->noteChildOrderSettled();
}

// Emits quads in painter's order: children with negative z, the sprite itself, then the remaining
// children. With children at z -2, 0 and 3 the order is -2, sprite, 0, 3. Both loops share the
// index next, which works only because sorting has put the negative ones in front.
void CCSpriteBatchNode::appendSprite(CCSprite* sprite, const CCAffineTransform& parentToBatch,
                                     bool parentChanged) {
  if (!sprite->isVisible()) return;
  const bool changed = sprite->updateTransformToBatch(parentToBatch, parentChanged);
  const CCAffineTransform& toBatch = sprite->getTransformToBatch();
  CCArray* children = sprite->getChildren();
  size_t next = 0;
  if (children && children->count() > 0) {
    sprite->sortAllChildren();
    for (; next < children->count(); ++next) {
      CCSprite* child = batchedSprite(children->objectAtIndex(static_cast<unsigned int>(next)));
      if (child->getZOrder() >= 0) break;
      appendSprite(child, toBatch, changed);
    }
  }
  // Works on a copy, so the sprite's own quad stays in local space for the next frame. Only x and
  // y are transformed: with a pure shift of (10, 5), corner (2, 3) becomes (12, 8).
  ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
  for (ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
    const CCPoint p = CCPointApplyAffineTransform(CCPoint(corner->vertices.x, corner->vertices.y), toBatch);
    corner->vertices.x = p.x;
    corner->vertices.y = p.y;
  }
  m_quads.push_back(quad);
  if (children) {
    for (; next < children->count(); ++next) {
      appendSprite(batchedSprite(children->objectAtIndex(static_cast<unsigned int>(next))), toBatch, changed);
    }
  }
}

// Unites the window rectangles of all quads, using the current matrices and viewport, so it must
// run while visit() has the node's matrix in place. Returns false when there are no quads or one
// of them has no bounds; the outputs are then not to be used.
bool CCSpriteBatchNode::windowBounds(long long& x0, long long& y0, long long& x1, long long& y1) const {
  kmMat4 mvp;
  kmGLGetModelViewProjection(&mvp);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (size_t i = 0; i < m_quads.size(); ++i) {
    long long qx0 = 0, qy0 = 0, qx1 = 0, qy1 = 0;
    if (!ccQuadWindowBounds(m_quads[i], mvp, viewport, qx0, qy0, qx1, qy1)) return false;
    // The first quad seeds the box, so the caller's initial zeros cannot stretch it to the origin.
    // Quads spanning x 100 to 150 and 120 to 200 give 100 to 200.
    x0 = i == 0 ? qx0 : std::min(x0, qx0);
    y0 = i == 0 ? qy0 : std::min(y0, qy0);
    x1 = i == 0 ? qx1 : std::max(x1, qx1);
    y1 = i == 0 ? qy1 : std::max(y1, qy1);
  }
  return !m_quads.empty();
}

// Follows the same order as appendSprite(), so a change in drawing order feeds the hash in a
// different order. It neither sorts nor updates transforms, and therefore needs
// visitWithoutDrawing() to have run.
void CCSpriteBatchNode::describeSprite(CCDrawWalk& walk, CCSprite* sprite, const CCAffineTransform& batchToWorld,
                                       CCDrawHash& hash, CCDamageBox& box) {
  if (!sprite->isVisible()) return;
  CCArray* children = sprite->getChildren();
  size_t next = 0;
  if (children) {
    for (; next < children->count(); ++next) {
      CCSprite* child = batchedSprite(children->objectAtIndex(static_cast<unsigned int>(next)));
      if (child->getZOrder() >= 0) break;
      describeSprite(walk, child, batchToWorld, hash, box);
    }
  }
  const CCAffineTransform& toBatch = sprite->getTransformToBatch();
  hash.add(static_cast<const CCNode*>(sprite));
  CCDrawWalk::addTransform(hash, toBatch);
  hash.add(sprite->getQuad());
  // The concatenation applies toBatch first and batchToWorld second, taking the quad from local to
  // world space.
  box.unite(walk.quadBox(sprite->getQuad(), CCAffineTransformConcat(toBatch, batchToWorld)));
  if (children) {
    for (; next < children->count(); ++next) {
      describeSprite(walk, batchedSprite(children->objectAtIndex(static_cast<unsigned int>(next))), batchToWorld,
                     hash, box);
    }
  }
}

void CCSpriteBatchNode::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  if (!walk.trusts(this)) walk.addUnbounded();
  if (!m_pobTexture || !m_pChildren || m_pChildren->count() == 0) return;
  // The transforms draw() would settle (sorting included), settled now.
  CCSpriteBatchNode::visitWithoutDrawing();
  CCDrawHash hash;
  hash.add(static_cast<const CCNode*>(this));
  CCDrawWalk::addTransform(hash, toWorld);
  CCDrawWalk::addDrawState(hash, m_pobTexture, m_pShaderProgram, m_blendFunc);
  const bool drawable = m_pShaderProgram && m_pShaderProgram->isLinked();
  // Hashing this flag makes the item differ once the shader becomes usable. Until then the box
  // stays empty, matching draw(), which returns before drawing.
  hash.add(drawable);
  CCDamageBox box;
  for (CCObject* object : m_pChildren->data()) describeSprite(walk, batchedSprite(object), toWorld, hash, box);
  walk.addItem(hash.value(), drawable ? box : CCDamageBox{});
  if (drawable) walk.noteBlendLeft(m_blendFunc);
}

void CCSpriteBatchNode::draw() {
  // Clearing keeps the allocated storage, so a steady sprite count needs no new allocation per
  // frame.
  m_quads.clear();
  if (!m_pobTexture || !m_pChildren || m_pChildren->count() == 0) return;
  sortAllChildren();
  const CCAffineTransform identity = CCAffineTransformMakeIdentity();
  for (CCObject* object : m_pChildren->data()) appendSprite(batchedSprite(object), identity, false);
  if (m_quads.empty() || !m_pShaderProgram || !m_pShaderProgram->isLinked()) return;
  const CCDrawTracking::DescribedDraw described;

  // Draws put off until something covers them wait on outside the batch.
  std::optional<CCQuadBatcher::KnownFootprint> footprint;
  long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The optional lets the footprint outlive this condition and stay in place through drawQuads().
  // Without complete bounds none is declared.
  if (windowBounds(x0, y0, x1, y1)) footprint.emplace(x0, y0, x1, y1);
  ccGLEnable(CC_GL_ALL);
  // The program has to be current before its uniforms are set.
  m_pShaderProgram->use();
  m_pShaderProgram->setUniformsForBuiltins();
  ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
  ccGLBindTexture2D(m_pobTexture->getName());
  CCQuadBatcher::drawQuads(m_quads.data(), m_quads.size());
}

}  // namespace cocos2d
