/*
 * Draws a sprite cut down to a percentage, as one textured quad, without calling the sprite's own
 * draw. The sprite is a retained source of texture, shader, blend function and corner quad, and
 * also holds the colour and opacity when it is set. In draw(), the clamped settings become a
 * rectangle in unit coordinates, the sprite's quad is interpolated at that rectangle's corners,
 * and the result goes through the model-view matrix to the shared batcher.
 */
#include "ui/CCProgressTimer.h"

#include <algorithm>

#include "gl/CCGLProgram.h"
#include "gl/CCQuadBatcher.h"
#include "gl/kmGLMatrixStack.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

CCProgressTimer::CCProgressTimer() = default;

CCProgressTimer::~CCProgressTimer() { CC_SAFE_RELEASE(m_pSprite); }

CCProgressTimer* CCProgressTimer::create(CCSprite* sprite) {
  auto* timer = new CCProgressTimer();
  if (timer->initWithSprite(sprite)) {
    timer->autorelease();
    return timer;
  }
  delete timer;
  return nullptr;
}

// A null sprite is accepted: the timer then exists but draws nothing until setSprite() gives it
// one.
bool CCProgressTimer::initWithSprite(CCSprite* sprite) {
  if (!CCNodeRGBA::init()) return false;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_fPercentage = 0.0f;
  m_eType = kCCProgressTimerTypeBar;
  m_tMidpoint = CCPoint(0.5f, 0.5f);
  m_tBarChangeRate = CCPoint(1.0f, 1.0f);
  setSprite(sprite);
  return true;
}

void CCProgressTimer::setSprite(CCSprite* sprite) {
  if (sprite == m_pSprite) return;
  // Retain comes before release, in case the old sprite holds the last reference to the new one.
  CC_SAFE_RETAIN(sprite);
  CC_SAFE_RELEASE(m_pSprite);
  m_pSprite = sprite;
  // The size is copied once, so a later resize of the sprite does not reach the timer.
  setContentSize(m_pSprite ? m_pSprite->getContentSize() : CCSizeZero);
}

void CCProgressTimer::setPercentage(float percentage) {
  m_fPercentage = clampf(percentage, 0.0f, 100.0f);
}

void CCProgressTimer::setMidpoint(const CCPoint& midpoint) {
  m_tMidpoint = CCPoint(clampf(midpoint.x, 0.0f, 1.0f), clampf(midpoint.y, 0.0f, 1.0f));
}

void CCProgressTimer::setBarChangeRate(const CCPoint& rate) {
  m_tBarChangeRate = CCPoint(clampf(rate.x, 0.0f, 1.0f), clampf(rate.y, 0.0f, 1.0f));
}

// With midpoint (0, 0.5), rate (1, 0) and 25 percent, x starts as -0.125 to 0.125 and is pushed to
// 0 to 0.25, while y stays 0 to 1: a bar growing from the left edge.
CCRect CCProgressTimer::visibleUnitRect() const {
  const float alpha = m_fPercentage / 100.0f;
  // Per axis: a changing axis shows `alpha` of the sprite, a fixed one all
  // of it, centred on the midpoint and pushed back inside the unit square.
  float lo[2];
  float hi[2];
  const float mid[2] = {m_tMidpoint.x, m_tMidpoint.y};
  const float rate[2] = {m_tBarChangeRate.x, m_tBarChangeRate.y};
  for (int axis = 0; axis < 2; ++axis) {
    // The shown length is 1 - rate * (1 - alpha): rate 0.5 at 50 percent shows 0.75. The setters'
    // clamping keeps it at most 1, so the pushes below can fit it into the square.
    const float half = ((1.0f - rate[axis]) + alpha * rate[axis]) * 0.5f;
    lo[axis] = mid[axis] - half;
    hi[axis] = mid[axis] + half;
    if (lo[axis] < 0.0f) {
      hi[axis] -= lo[axis];
      lo[axis] = 0.0f;
    }
    if (hi[axis] > 1.0f) {
      lo[axis] -= hi[axis] - 1.0f;
      hi[axis] = 1.0f;
    }
    lo[axis] = std::max(lo[axis], 0.0f);
  }
  return CCRect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
}

void CCProgressTimer::setColor(const ccColor3B& color) {
  CCNodeRGBA::setColor(color);
  if (m_pSprite) m_pSprite->setColor(color);
}

// The sprite's own colour wins, so a change made directly on the sprite is reported here too.
const ccColor3B& CCProgressTimer::getColor() {
  return m_pSprite ? m_pSprite->getColor() : CCNodeRGBA::getColor();
}

void CCProgressTimer::setOpacity(GLubyte opacity) {
  CCNodeRGBA::setOpacity(opacity);
  if (m_pSprite) m_pSprite->setOpacity(opacity);
}

GLubyte CCProgressTimer::getOpacity() {
  return m_pSprite ? m_pSprite->getOpacity() : CCNodeRGBA::getOpacity();
}

namespace {
// Bilinear point of a quad at (u, v): u from left to right, v from bottom up.
ccV3F_C4B_T2F lerpCorner(const ccV3F_C4B_T2F_Quad& q, float u, float v) {
  auto mix = [](float bl, float br, float tl, float tr, float u, float v) {
    const float bottom = bl + (br - bl) * u;
    const float top = tl + (tr - tl) * u;
    return bottom + (top - bottom) * v;
  };
  // Starting from the bottom-left corner gives its colour and z to every cut corner; only x, y and
  // the texture coordinates are interpolated.
  ccV3F_C4B_T2F out = q.bl;
  out.vertices = vertex3(mix(q.bl.vertices.x, q.br.vertices.x, q.tl.vertices.x, q.tr.vertices.x, u, v),
                         mix(q.bl.vertices.y, q.br.vertices.y, q.tl.vertices.y, q.tr.vertices.y, u, v),
                         q.bl.vertices.z);
  out.texCoords = tex2(mix(q.bl.texCoords.u, q.br.texCoords.u, q.tl.texCoords.u, q.tr.texCoords.u, u, v),
                       mix(q.bl.texCoords.v, q.br.texCoords.v, q.tl.texCoords.v, q.tr.texCoords.v, u, v));
  return out;
}
}  // namespace

void CCProgressTimer::draw() {
  // Zero percent draws nothing, even where a change rate below 1 would still leave part of the
  // sprite in the unit rectangle.
  if (m_eType != kCCProgressTimerTypeBar || !m_pSprite || m_fPercentage <= 0.0f) return;
  CCTexture2D* texture = m_pSprite->getTexture();
  CCGLProgram* program = m_pSprite->getShaderProgram();
  if (!texture || !program || !program->isLinked()) return;

  const CCRect unit = visibleUnitRect();
  if (unit.size.width <= 0.0f || unit.size.height <= 0.0f) return;
  const ccV3F_C4B_T2F_Quad& full = m_pSprite->getQuad();
  ccV3F_C4B_T2F_Quad part;
  part.bl = lerpCorner(full, unit.getMinX(), unit.getMinY());
  part.br = lerpCorner(full, unit.getMaxX(), unit.getMinY());
  part.tl = lerpCorner(full, unit.getMinX(), unit.getMaxY());
  part.tr = lerpCorner(full, unit.getMaxX(), unit.getMaxY());

  kmMat4 modelView;
  kmMat4 projection;
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  // Corners are transformed here on the CPU, so the batcher receives only the projection matrix
  // along with them.
  for (ccV3F_C4B_T2F* corner : {&part.tl, &part.bl, &part.tr, &part.br}) {
    kmVec3 point{corner->vertices.x, corner->vertices.y, corner->vertices.z};
    kmVec3Transform(&point, &point, &modelView);
    corner->vertices = vertex3(point.x, point.y, point.z);
  }
  CCQuadBatcher::sharedBatcher().addQuad(part, texture, program,
                                         m_pSprite->getBlendFunc(), projection);
}

}  // namespace cocos2d
