/*
 * Draws a textured rectangle, either alone through the shared quad batcher or as part of a sprite
 * batch node. The state lives in m_sQuad, whose corners hold local positions, texture coordinates
 * and colour; the texture, rectangle, flip and colour setters each rewrite their share of it. A
 * lone sprite's draw() moves a copy of the quad into eye space and queues it. A batched sprite
 * draws nothing itself: it carries dirty flags and m_transformToBatch, and must share its batch
 * node's texture, as must the sprites below it.
 */
#include "sprites/CCSprite.h"
#include "nodes/CCDrawDamage.h"

#include <utility>

#include "base/CCCommon.h"
#include "gl/CCGLProgram.h"
#include "gl/CCQuadBatcher.h"
#include "gl/CCShaderCache.h"
#include "gl/kmGLMatrixStack.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {
// Shared by all the factories: the sprite is autoreleased only once its initialiser succeeds, and
// on failure it is deleted and the caller gets null.
template <typename Init>
CCSprite* makeSprite(Init&& init) {
  auto* sprite = new CCSprite();
  if (init(sprite)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

// Children that are not sprites are skipped, and the list may be null when nothing was added yet.
void forEachSpriteChild(CCArray* children, const std::function<void(CCSprite*)>& apply) {
  if (!children) return;
  for (CCObject* object : children->data()) {
    if (auto* sprite = dynamic_cast<CCSprite*>(object)) apply(sprite);
  }
}
}  // namespace

CCSprite::CCSprite() : m_transformToBatch(CCAffineTransformMakeIdentity()) {}

// Gives back the reference taken in setTexture.
CCSprite::~CCSprite() { CC_SAFE_RELEASE(m_pobTexture); }

// ---- Creation -------------------------------------------------------------

CCSprite* CCSprite::create() {
  return makeSprite([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const char* fileName) {
  return makeSprite([&](CCSprite* s) { return s->initWithFile(fileName); });
}

CCSprite* CCSprite::create(const char* fileName, const CCRect& rect) {
  return makeSprite([&](CCSprite* s) { return s->initWithFile(fileName, rect); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
  return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
  return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture, rect); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
  return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* frameName) {
  return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrameName(frameName); });
}

// Calls the rectangle form directly because the form taking only a texture rejects null. The
// sprite is valid but draw() returns early until it gets a texture.
bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* texture) {
  if (!texture) return false;
  const CCSize size = texture->getContentSize();
  return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
  return initWithTexture(texture, rect, false);
}

// The other initialisers end up here. The batch node is cleared first so that setTexture cannot
// refuse the texture, and the texture is set before the rectangle because texture coordinates are
// divided by its size.
bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
  if (!CCNodeRGBA::init()) return false;
  m_pobBatchNode = nullptr;
  m_bRecursiveDirty = false;
  m_bDirty = false;
  m_bHasChildren = false;
  m_bOpacityModifyRGB = true;
  m_sBlendFunc = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  m_bFlipX = m_bFlipY = false;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_obOffsetPosition = CCPointZero;
  m_obUnflippedOffsetPositionFromCenter = CCPointZero;
  m_sQuad = ccV3F_C4B_T2F_Quad{};
  // Needed because setTexture recomputes the colours only if the opacity mode changes. For a
  // premultiplied texture the mode stays true, and this white is what remains.
  const ccColor4B white{255, 255, 255, 255};
  m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = white;

  setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  setBatchNode(nullptr);
  return true;
}

bool CCSprite::initWithFile(const char* fileName) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
  return texture && initWithTexture(texture);
}

bool CCSprite::initWithFile(const char* fileName, const CCRect& rect) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
  return texture && initWithTexture(texture, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
  if (!frame || !frame->getTexture()) return false;
  if (!initWithTexture(frame->getTexture(), frame->getRect())) return false;
  // The plain initialiser knows only the rectangle; this adds the frame's rotation, trim offset
  // and untrimmed size.
  setDisplayFrame(frame);
  return true;
}

bool CCSprite::initWithSpriteFrameName(const char* frameName) {
  // spriteFrameByName logs the unknown name.
  CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
  return frame && initWithSpriteFrame(frame);
}

// ---- Texture and rectangle --------------------------------------------------

void CCSprite::setTexture(CCTexture2D* texture) {
  if (m_pobBatchNode && texture != m_pobBatchNode->getTexture()) {
    CCLog("CCSprite: a batched sprite must use its batch node's texture");
    return;
  }
  if (texture != m_pobTexture) {
    // The new texture is retained before the old one is released, so the release cannot free
    // something the new one still depends on.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
  }
  updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
  // A batched sprite leaves its blend function alone; setBatchNode calls this again when the
  // sprite leaves its batch.
  if (m_pobBatchNode) return;
  if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
    m_sBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // Blend function and vertex colours must agree: with GL_SRC_ALPHA the blending applies alpha,
    // so colours already multiplied by opacity would be darkened twice.
    setOpacityModifyRGB(false);
  } else {
    m_sBlendFunc = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setOpacityModifyRGB(true);
  }
}

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
  // Set before setTextureCoords below, which reads it to choose the corner mapping.
  m_bRectRotated = rotated;
  setContentSize(untrimmedSize);
  setVertexRect(rect);
  setTextureCoords(rect);

  CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
  // A flip mirrors the trimmed picture within the untrimmed area, so its offset from the centre
  // changes sign.
  if (m_bFlipX) relativeOffset.x = -relativeOffset.x;
  if (m_bFlipY) relativeOffset.y = -relativeOffset.y;
  // The trimmed rectangle sits where it sat in the untrimmed picture.
  m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - rect.size.width) / 2;
  m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - rect.size.height) / 2;

  // With an untrimmed size of 100 by 80, a rectangle of 60 by 40 and an offset of (5, -10), the
  // corner is at (25, 10) and the quad spans 25 to 85 and 10 to 50. Flipped in x it starts at -5 +
  // 20 = 15 and spans 15 to 75, the mirror image about 50.
  const float x1 = m_obOffsetPosition.x;
  const float y1 = m_obOffsetPosition.y;
  const float x2 = x1 + rect.size.width;
  const float y2 = y1 + rect.size.height;
  m_sQuad.bl.vertices = vertex3(x1, y1, m_fVertexZ);
  m_sQuad.br.vertices = vertex3(x2, y1, m_fVertexZ);
  m_sQuad.tl.vertices = vertex3(x1, y2, m_fVertexZ);
  m_sQuad.tr.vertices = vertex3(x2, y2, m_fVertexZ);
  if (m_pobBatchNode) setDirty(true);
}

void CCSprite::setTextureCoords(const CCRect& rect) {
  // Without a texture there is no size to divide by, so the old coordinates stay.
  if (!m_pobTexture) return;
  const float width = static_cast<float>(m_pobTexture->getPixelsWide());
  const float height = static_cast<float>(m_pobTexture->getPixelsHigh());
  // Texture row 0 is the top of the picture, so t grows downwards. A frame
  // stored rotated is turned 90° clockwise in the texture: its width runs
  // down the texture and its top edge is the region's right edge.
  if (m_bRectRotated) {
    // The rectangle's size is given upright, so its height is used across the texture and its
    // width down it. In a 128 by 128 texture, a 64 by 32 frame at (0, 0) covers 0 to 0.25 across
    // and 0 to 0.5 down.
    float left = rect.origin.x / width;
    float right = (rect.origin.x + rect.size.height) / width;
    float top = rect.origin.y / height;
    float bottom = (rect.origin.y + rect.size.width) / height;
    // The frame's horizontal axis runs down the texture here, so flipping in x swaps top and
    // bottom, the reverse of the upright case.
    if (m_bFlipX) std::swap(top, bottom);
    if (m_bFlipY) std::swap(left, right);
    m_sQuad.bl.texCoords = tex2(left, top);
    m_sQuad.br.texCoords = tex2(left, bottom);
    m_sQuad.tl.texCoords = tex2(right, top);
    m_sQuad.tr.texCoords = tex2(right, bottom);
  } else {
    float left = rect.origin.x / width;
    float right = (rect.origin.x + rect.size.width) / width;
    float top = rect.origin.y / height;
    float bottom = (rect.origin.y + rect.size.height) / height;
    if (m_bFlipX) std::swap(left, right);
    if (m_bFlipY) std::swap(top, bottom);
    m_sQuad.bl.texCoords = tex2(left, bottom);
    m_sQuad.br.texCoords = tex2(right, bottom);
    m_sQuad.tl.texCoords = tex2(left, top);
    m_sQuad.tr.texCoords = tex2(right, top);
  }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
  if (!frame) return;
  // Stored first because setTextureRect uses it to place the quad.
  m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
  CCTexture2D* texture = frame->getTexture();
  if (texture != m_pobTexture) setTexture(texture);
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) {
  return frame && frame->getRect().equals(m_obRect) && frame->getTexture() == m_pobTexture &&
         frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter) &&
         frame->isRotated() == m_bRectRotated;
}

// Builds a new frame from the current state on each call, so it need not be the object given to
// setDisplayFrame.
CCSpriteFrame* CCSprite::displayFrame() {
  return CCSpriteFrame::createWithTexture(m_pobTexture, m_obRect, m_bRectRotated,
                                          m_obUnflippedOffsetPositionFromCenter, m_obContentSize);
}

// ---- Look -------------------------------------------------------------------

void CCSprite::setFlipX(bool flipX) {
  if (flipX == m_bFlipX) return;
  m_bFlipX = flipX;
  // A flip affects both the trim offset and the texture coordinates, so the whole quad is rebuilt
  // from the unchanged rectangle and size.
  setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

void CCSprite::setFlipY(bool flipY) {
  if (flipY == m_bFlipY) return;
  m_bFlipY = flipY;
  setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

// Writes the displayed colour and opacity, which already include the parent's share, into all four
// corners.
void CCSprite::updateColor() {
  ccColor4B color{m_tDisplayedColor.r, m_tDisplayedColor.g, m_tDisplayedColor.b, m_cDisplayedOpacity};
  // Premultiplied textures want premultiplied vertex colour too.
  if (m_bOpacityModifyRGB) {
    // The product is computed as int, so it cannot overflow a byte before the division. Red 200 at
    // opacity 128 gives 25600 / 255, cut to 100.
    color.r = static_cast<GLubyte>(color.r * m_cDisplayedOpacity / 255);
    color.g = static_cast<GLubyte>(color.g * m_cDisplayedOpacity / 255);
    color.b = static_cast<GLubyte>(color.b * m_cDisplayedOpacity / 255);
  }
  m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = color;
}

void CCSprite::setColor(const ccColor3B& color) {
  // The base class must run first, since updateColor reads the displayed colour it works out. The
  // opacity setters and the two parent updates follow the same order.
  CCNodeRGBA::setColor(color);
  updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor) {
  CCNodeRGBA::updateDisplayedColor(parentColor);
  updateColor();
}

void CCSprite::setOpacity(GLubyte opacity) {
  CCNodeRGBA::setOpacity(opacity);
  updateColor();
}

void CCSprite::updateDisplayedOpacity(GLubyte parentOpacity) {
  CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
  updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify) {
  if (modify == m_bOpacityModifyRGB) return;
  m_bOpacityModifyRGB = modify;
  updateColor();
}

// ---- Geometry -----------------------------------------------------------------

void CCSprite::setPosition(const CCPoint& position) {
  CCNodeRGBA::setPosition(position);
  // The base class stores the new value before the sprite is marked, so a later transform update
  // reads it. The setters below keep this order.
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setScale(float scale) {
  CCNodeRGBA::setScale(scale);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setScale(float scaleX, float scaleY) {
  CCNodeRGBA::setScale(scaleX, scaleY);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setScaleX(float scaleX) {
  CCNodeRGBA::setScaleX(scaleX);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setScaleY(float scaleY) {
  CCNodeRGBA::setScaleY(scaleY);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setRotation(float degrees) {
  CCNodeRGBA::setRotation(degrees);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setRotationX(float degrees) {
  CCNodeRGBA::setRotationX(degrees);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setRotationY(float degrees) {
  CCNodeRGBA::setRotationY(degrees);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setSkewX(float degrees) {
  CCNodeRGBA::setSkewX(degrees);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setSkewY(float degrees) {
  CCNodeRGBA::setSkewY(degrees);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setVertexZ(float z) {
  CCNodeRGBA::setVertexZ(z);
  // Depth is part of each corner, so it is patched in place; setTextureRect uses m_fVertexZ when
  // it next rebuilds the quad.
  m_sQuad.bl.vertices.z = m_sQuad.br.vertices.z = m_sQuad.tl.vertices.z = m_sQuad.tr.vertices.z = z;
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setAnchorPoint(const CCPoint& anchor) {
  CCNodeRGBA::setAnchorPoint(anchor);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::ignoreAnchorPointForPosition(bool ignore) {
  CCNodeRGBA::ignoreAnchorPointForPosition(ignore);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setVisible(bool visible) {
  CCNodeRGBA::setVisible(visible);
  SET_DIRTY_RECURSIVELY();
}

// ---- Hierarchy ------------------------------------------------------------------

void CCSprite::addChild(CCNode* child, int zOrder, int tag) {
  if (!child) return;
  auto* sprite = dynamic_cast<CCSprite*>(child);
  // A batch uses a single texture and can hold only sprites, so the child's whole subtree is
  // checked before anything changes. A refused child is not added and keeps its state.
  if (m_pobBatchNode && (!sprite || sprite->getTexture() != m_pobBatchNode->getTexture() ||
                         !CCSpriteBatchNode::onlySpritesBelow(sprite))) {
    CCLog("CCSprite: a batched sprite only takes sprites of its batch node's texture as children");
    return;
  }
  CCNodeRGBA::addChild(child, zOrder, tag);
  m_bHasChildren = true;
  // Passes the batch node on to the child and, through setBatchNode, to the sprites beneath it.
  if (m_pobBatchNode && sprite) sprite->setBatchNode(m_pobBatchNode);
}

void CCSprite::removeChild(CCNode* child, bool cleanup) {
  auto* sprite = dynamic_cast<CCSprite*>(child);
  // Only a real child may be detached from the batch; a sprite belonging to another parent must
  // keep its batch node.
  const bool mine = child && m_pChildren && m_pChildren->containsObject(child);
  // Done before the base class removes the child, because that may drop its last reference and
  // destroy it.
  if (mine && sprite && m_pobBatchNode) sprite->setBatchNode(nullptr);
  CCNodeRGBA::removeChild(child, cleanup);
  m_bHasChildren = m_pChildren && m_pChildren->count() > 0;
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
  // Detached while the children are still in the list; after the base call there would be nothing
  // left to visit.
  if (m_pobBatchNode) forEachSpriteChild(m_pChildren, [](CCSprite* s) { s->setBatchNode(nullptr); });
  CCNodeRGBA::removeAllChildrenWithCleanup(cleanup);
  m_bHasChildren = false;
}

void CCSprite::reorderChild(CCNode* child, int zOrder) {
  CCNodeRGBA::reorderChild(child, zOrder);
  SET_DIRTY_RECURSIVELY();
}

void CCSprite::setDirtyRecursively(bool dirty) {
  m_bRecursiveDirty = dirty;
  setDirty(dirty);
  // Descendants are marked too, because their transforms to the batch are built on this sprite's.
  forEachSpriteChild(m_pChildren, [dirty](CCSprite* s) { s->setDirtyRecursively(dirty); });
}

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode) {
  // Assigned before the rest because updateBlendFunc returns early while a batch node is set.
  m_pobBatchNode = batchNode;
  m_transformToBatch = CCAffineTransformMakeIdentity();
  if (batchNode) {
    // The batch node reads the transform on its next draw.
    m_bRecursiveDirty = true;
    setDirty(true);
  } else {
    m_bRecursiveDirty = false;
    setDirty(false);
    updateBlendFunc();
  }
  forEachSpriteChild(m_pChildren, [batchNode](CCSprite* s) { s->setBatchNode(batchNode); });
}

// Recomputes when this sprite is dirty or the parent's transform changed, and returns whether it
// did, so that the caller can tell if the transforms below need redoing too.
bool CCSprite::updateTransformToBatch(const CCAffineTransform& parentToBatch, bool parentChanged) {
  if (!parentChanged && !isDirty()) return false;
  // The sprite's own transform applies first and the parent's second: a sprite at (10, 0) under a
  // parent scaled by 2 has its origin at (20, 0) in the batch.
  m_transformToBatch = CCAffineTransformConcat(nodeToParentTransform(), parentToBatch);
  m_bDirty = false;
  m_bRecursiveDirty = false;
  return true;
}

// ---- Drawing --------------------------------------------------------------------

namespace {

// True when all four corners lie beyond one and the same side of the clip
// volume (all in front of the eye), so clipping would drop the whole quad.
bool outsideClipVolume(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& projection) {
  // The matrix is column-major, so a row of the product uses elements four apart. Depth is not
  // needed, as only the four sides are tested.
  const float* m = projection.mat;
  int left = 0, right = 0, below = 0, above = 0;
  for (const ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
    const float x = corner->vertices.x, y = corner->vertices.y, z = corner->vertices.z;
    const float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
    const float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
    // With w at or below zero the comparisons with -w and w no longer describe the view's sides,
    // so the quad is kept. Written as a negation, the test also keeps a quad whose w is NaN.
    if (!(cw > 0.0f)) return false;
    left += cx < -cw;
    right += cx > cw;
    below += cy < -cw;
    above += cy > cw;
  }
  // All four corners must be past the same side. With two past the left and two past the top, the
  // quad may still cross the view, so it is kept.
  return left == 4 || right == 4 || below == 4 || above == 4;
}

}  // namespace

void CCSprite::draw() {
  // Batched sprites are drawn by their batch node.
  if (m_pobBatchNode || !m_pobTexture || !m_pShaderProgram || !m_pShaderProgram->isLinked()) return;
  const CCDrawTracking::DescribedDraw described;
  kmMat4 modelView;
  kmMat4 projection;
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  // Works on a copy, since m_sQuad must stay in local coordinates for the next frame and for
  // describeDrawing.
  ccV3F_C4B_T2F_Quad quad = m_sQuad;
  for (ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
    kmVec3 point{corner->vertices.x, corner->vertices.y, corner->vertices.z};
    // Applying the model-view matrix here means the queued quad needs only the projection, so
    // quads of differently placed sprites can share one.
    kmVec3Transform(&point, &point, &modelView);
    corner->vertices = vertex3(point.x, point.y, point.z);
  }
  // A quad wholly outside the view gives no pixel; skipping it also leaves
  // a parked texture parked (a long list's far entries).
  if (outsideClipVolume(quad, projection)) return;
  CCQuadBatcher::sharedBatcher().addQuad(quad, m_pobTexture, m_pShaderProgram, m_sBlendFunc,
                                         projection);
}

void CCSprite::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  if (!walk.trusts(this)) walk.addUnbounded();
  if (m_pChildren && m_pChildren->count() > 0) {
    // Children must be in order before the walk, which visits them in two passes around this
    // sprite's own item.
    sortAllChildren();
    walk.walkChildren(this, toWorld, true);
  }
  // A batched sprite adds no item, matching draw(), but its children are still walked.
  if (!m_pobBatchNode && m_pobTexture && m_pShaderProgram && m_pShaderProgram->isLinked()) {
    CCDrawHash hash;
    hash.add(static_cast<const CCNode*>(this));
    CCDrawWalk::addTransform(hash, toWorld);
    // The local quad is hashed as well as the transform, so a new frame, flip or colour changes
    // the value even when the sprite has not moved.
    hash.add(m_sQuad);
    CCDrawWalk::addDrawState(hash, m_pobTexture, m_pShaderProgram, m_sBlendFunc);
    walk.addItem(hash.value(), walk.quadBox(m_sQuad, toWorld));
  }
  if (m_pChildren && m_pChildren->count() > 0) walk.walkChildren(this, toWorld, false);
}

}  // namespace cocos2d
