/*
 * Computes a strip of vertex pairs along an arc between two bodies and draws it with its own
 * shader and vertex buffer. init sizes the buffer from the segment count and fills it once; each
 * draw then reads both body poses, rebuilds the strip through buildBand and uploads it. buildBand
 * is pure geometry and touches no member, so it can be used without a sprite. After releaseBody
 * the body pointers are null and drawing is off.
 */
#include "foundation/CurvedSprite.h"

#include <algorithm>
#include <cmath>

#include "foundation/AssetVariant.h"
#include "foundation/VertexBuffer.h"

using namespace cocos2d;

namespace {

// Largest distance of the arc's centre. A straight band is drawn as an arc of about this radius:
// over a length of 2 it strays from the chord by only about 0.0005.
constexpr float kFarCentre = 1000.0f;
constexpr float kTinyLength = 1.1920929e-7f;

b2Vec2 unitOrAsIs(const b2Vec2& v) {
  // A vector too short to have a direction is returned as it is, which avoids dividing by zero.
  const float length = v.Length();
  return length < kTinyLength ? v : (1.0f / length) * v;
}

bool finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

CurvedSprite* CurvedSprite::create(const char* textureBaseName, b2Body* bodyA, b2Body* bodyB, float offsetA,
                                   float offsetB, float halfWidth, int segments, bool flip) {
  auto* sprite = new CurvedSprite();
  // The result of init is not passed on: without texture or program the caller still gets a
  // sprite, and draw then shows nothing.
  sprite->init(textureBaseName, bodyA, bodyB, offsetA, offsetB, halfWidth, segments, flip);
  sprite->autorelease();
  return sprite;
}

CurvedSprite::~CurvedSprite() {
  buffer.reset();
  if (texture) texture->release();
}

bool CurvedSprite::init(const char* textureBaseName, b2Body* bodyA, b2Body* bodyB, float offsetA, float offsetB,
                        float halfWidth, int segments, bool flip) {
  CCSprite::init();
  body = bodyA;
  this->bodyA = bodyA;
  this->bodyB = bodyB;
  this->offsetA = offsetA;
  this->offsetB = offsetB;
  this->halfWidth = halfWidth;
  // At least one segment, set before the buffer is made because vertexCount depends on it: 8
  // segments give 18 vertices.
  this->segments = static_cast<float>(std::max(segments, 1));
  this->flip = flip;

  buffer = std::make_unique<VertexBuffer>(static_cast<std::size_t>(vertexCount()));
  // The two attributes add up to kFloatsPerVertex, the stride buildBand writes with; change them
  // together.
  buffer->addAttribute(kCCVertexAttrib_Position, 3);
  buffer->addAttribute(kCCVertexAttrib_TexCoords, 2);
  buffer->allocate();
  updateGeometry();

  if (textureBaseName) {
    texture = CCTextureCache::sharedTextureCache()->addImage(resolveTextureFile(textureBaseName).c_str());
  }
  if (texture) {
    texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    // Keeps the texture alive if the cache lets go of it; the destructor releases it.
    texture->retain();
  }
  program = CCShaderCache::sharedShaderCache()->programForKey("curved_sprite_shader");
  if (program) {
    colorLocation = program->getUniformLocationForName("u_color");
    setShaderProgram(program);
  }
  return texture && program;
}

bool CurvedSprite::readsBody(const b2Body* candidate) const {
  return candidate && (candidate == body || candidate == bodyA || candidate == bodyB);
}

void CurvedSprite::releaseBody() {
  PhysicsSprite::releaseBody();
  bodyA = nullptr;
  bodyB = nullptr;
  drawEnabled = false;
}

void CurvedSprite::setColor(const ccColor3B& rgb) {
  color[0] = rgb.r / 255.0f;
  color[1] = rgb.g / 255.0f;
  color[2] = rgb.b / 255.0f;
  color[3] = 1.0f;
}

void CurvedSprite::buildBand(const b2Transform& xfA, const b2Transform& xfB, float offsetA, float offsetB,
                             float halfWidth, int segments, bool flip, float* out) {
  const int n = std::max(segments, 1);
  // Both ends' centres and cross-sections, in A's frame.
  const b2Vec2 aWorld = b2Mul(xfA, b2Vec2(0.0f, offsetA));
  const b2Vec2 bWorld = b2Mul(xfB, b2Vec2(0.0f, offsetB));
  const b2Vec2 aAcross = b2Mul(xfA.q, b2Vec2(halfWidth, 0.0f));
  const b2Vec2 bAcross = b2Mul(xfB.q, b2Vec2(halfWidth, 0.0f));
  const b2Vec2 aL = b2MulT(xfA, aWorld);
  const b2Vec2 bL = b2MulT(xfA, bWorld);
  const b2Vec2 aMinus = b2MulT(xfA, aWorld - aAcross);
  const b2Vec2 aPlus = b2MulT(xfA, aWorld + aAcross);
  const b2Vec2 bMinus = b2MulT(xfA, bWorld - bAcross);
  const b2Vec2 bPlus = b2MulT(xfA, bWorld + bAcross);

  const b2Vec2 dA = unitOrAsIs(aPlus - aMinus);
  const b2Vec2 m = 0.5f * (aL + bL);

  // The arc's centre: where the two cross-section lines meet.
  const b2Vec2 d1 = aPlus - aMinus;
  const b2Vec2 d2 = bPlus - bMinus;
  const float det = b2Cross(d1, d2);
  b2Vec2 c = m + kFarCentre * dA;
  // Walks from aMinus along A's cross-section to B's line. A zero determinant means parallel
  // lines, which keep the far centre set above.
  if (det != 0.0f) c = aMinus + (b2Cross(bMinus - aMinus, d2) / det) * d1;
  if (!finite(c)) c = m + kFarCentre * dA;  // nearly parallel: as parallel
  if ((aL - c).Length() > kFarCentre) c = c.x >= 0.0f ? m + kFarCentre * dA : m - kFarCentre * dA;

  const float rA = (aL - c).Length();
  const float rB = (bL - c).Length();
  const b2Vec2 uA = unitOrAsIs(aL - c);
  const b2Vec2 uB = unitOrAsIs(bL - c);
  // Rounding can push the dot product just past ±1.
  const float total = std::acos(std::clamp(b2Dot(uA, uB), -1.0f, 1.0f));
  const float step = total / static_cast<float>(n);
  // The ends may lie at different distances from the centre, so the radius changes evenly: from 10
  // to 12 over 4 segments it grows by 0.5 a step.
  const float dr = (rB - rA) / static_cast<float>(n);
  // The sign follows the side the centre is on, so that the band leaves A towards A's negative y
  // whichever way it bends.
  const float turn = c.x < 0.0f ? -1.0f : 1.0f;
  // The outer edge changes sides with the bend. This keeps v = 1 on A's negative x side in both
  // cases, so the picture does not jump over when the band bends the other way; flip swaps the
  // edges.
  const bool outerIsTop = (c.x < 0.0f) == flip;

  // One pair more than there are segments: u is 0 at A and 1 at B.
  for (int k = 0; k <= n; ++k) {
    const float theta = turn * static_cast<float>(k) * step;
    const b2Rot rotation(theta);
    const b2Vec2 d = b2Mul(rotation, uA);
    const float r = rA + static_cast<float>(k) * dr;
    const float u = static_cast<float>(k) / static_cast<float>(n);
    const b2Vec2 outer = c + (r + halfWidth) * d;
    const b2Vec2 inner = c + (r - halfWidth) * d;
    float* v0 = out + (2 * k) * kFloatsPerVertex;
    float* v1 = v0 + kFloatsPerVertex;
    v0[0] = outer.x;
    v0[1] = outer.y;
    v0[2] = 0.0f;
    v0[3] = u;
    v0[4] = outerIsTop ? 1.0f : 0.0f;
    v1[0] = inner.x;
    v1[1] = inner.y;
    v1[2] = 0.0f;
    v1[3] = u;
    v1[4] = outerIsTop ? 0.0f : 1.0f;
  }
}

void CurvedSprite::updateGeometry() {
  // Once the bodies are released the buffer keeps its last contents.
  if (!buffer || !bodyA || !bodyB) return;
  buildBand(bodyA->GetTransform(), bodyB->GetTransform(), offsetA, offsetB, halfWidth, static_cast<int>(segments),
            flip, buffer->floats());
  buffer->upload();
}

void CurvedSprite::draw() {
  if (!drawEnabled || !program || !texture || !buffer) return;
  // Sprites batched so far must be drawn before the program and texture change.
  ccGLFlushPendingDraws();
  program->use();
  program->setUniformsForBuiltins();
  program->setUniformLocationWith4f(colorLocation, color[0], color[1], color[2], color[3]);
  updateGeometry();
  ccGLBindTexture2D(texture->getName());
  buffer->bind();
  // The band is drawn without blending; the state is put back only if it was on, so later drawing
  // finds it unchanged.
  const GLboolean blending = glIsEnabled(GL_BLEND);
  if (blending) glDisable(GL_BLEND);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount());
  if (blending) glEnable(GL_BLEND);
  buffer->unbind();
  CC_INCREMENT_GL_DRAWS(1);
}
