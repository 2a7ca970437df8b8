/*
 * Turns an emitter's live particles into textured quads and draws them from a vertex buffer and an
 * index buffer. Both draw() and describeDrawing() rebuild m_quads from m_particles through
 * fillQuads(), so what is described for damage tracking matches what is drawn. draw() then has
 * ensureBuffers() make room, uploads the quads and issues one call per chunk. The buffers appear
 * on the first draw and grow on demand. When the GL context is lost their names are dropped but
 * the capacity is remembered, so they can be rebuilt at the same size.
 */
#include "particles/CCParticleSystemQuad.h"
#include "nodes/CCDrawDamage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/ccMacros.h"
#include "gl/CCGLContextListeners.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

namespace {

// 16-bit indices address 65536 vertices: larger emitters draw in chunks.
constexpr size_t kMaxQuadsPerDraw = 65536 / 4;

// Clamps before scaling, because converting an out-of-range float to a byte is undefined. Rounding
// to nearest makes 0.5 become 128, where truncation would give 127.
GLubyte toByte(float channel) {
  return static_cast<GLubyte>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

CCParticleSystemQuad::CCParticleSystemQuad()
    : m_contextListener(std::make_unique<CCGLContextListener>(
          CCGLRebuildPhase::Buffers, [this] { forgetBuffers(); },
          [this] {
            // The remembered capacity is cleared before the rebuild because ensureBuffers doubles
            // whatever it finds there. With 100 quads remembered, a cleared value gives max(100,
            // 16) = 100; leaving it in place would give 200 after each context loss. A capacity of
            // 0 means nothing was ever drawn, so no buffers are made.
            const size_t capacity = m_bufferCapacity;
            m_bufferCapacity = 0;
            if (capacity > 0) ensureBuffers(capacity);
          })) {}

CCParticleSystemQuad::~CCParticleSystemQuad() {
  // Both names are 0 if the emitter never drew or if forgetBuffers ran last, and then no GL call
  // is made.
  if (m_uBuffers[0] || m_uBuffers[1]) {
    ccGLFlushPendingDraws();
    glDeleteBuffers(2, m_uBuffers);
  }
}

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile) {
  auto* system = new CCParticleSystemQuad();
  if (system->initWithFile(plistFile)) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

CCParticleSystemQuad* CCParticleSystemQuad::create() {
  auto* system = new CCParticleSystemQuad();
  if (system->init()) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
  auto* system = new CCParticleSystemQuad();
  if (system->initWithTotalParticles(numberOfParticles)) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
  if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
  setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
  return true;
}

// The rectangle is in texture pixels and is only stored here; fillQuads converts it on the next
// draw or describe.
void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect) {
  m_tTexRect = pointRect;
  m_bHasTexRect = true;
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
  // The rectangle is measured in the old texture's pixels, so a different texture drops it and the
  // whole picture is used. Callers that want a sub-rectangle must therefore set the texture first
  // and the rectangle second.
  if (texture != m_pTexture) m_bHasTexRect = false;
  CCParticleSystem::setTexture(texture);
}

void CCParticleSystemQuad::fillQuads() {
  CCTexture2D* texture = getTexture();
  float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
  // The size checks prevent a division by zero. On a 64 by 64 texture, a rectangle at (16, 0)
  // sized 32 by 32 gives left 0.25, right 0.75, top 0 and bottom 0.5.
  if (m_bHasTexRect && texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    left = m_tTexRect.origin.x / w;
    right = (m_tTexRect.origin.x + m_tTexRect.size.width) / w;
    // Texture row 0 is the top of the picture.
    top = m_tTexRect.origin.y / h;
    bottom = (m_tTexRect.origin.y + m_tTexRect.size.height) / h;
  }
  const bool premultiply = !texture || texture->hasPremultipliedAlpha();
  const CCAffineTransform parentToEmitter = parentToEmitterLinear();

  // Keeps one quad per particle, so draw() can use m_quads.size() as its count and no stale quads
  // remain after particles die.
  m_quads.resize(m_particles.size());
  for (size_t i = 0; i < m_particles.size(); ++i) {
    const tCCParticle& p = m_particles[i];
    const CCPoint centre = drawPosition(p, parentToEmitter);
    const float half = p.size * 0.5f;

    const float alpha = std::clamp(p.color.a, 0.0f, 1.0f);
    const float scale = premultiply ? alpha : 1.0f;
    // Colour is clamped before it is scaled by alpha. With red 2.0 and alpha 0.5, premultiplied
    // red is 1.0 * 0.5, stored as 128; scaling first would give 1.0, brighter than its alpha
    // allows.
    const ccColor4B colour{toByte(std::clamp(p.color.r, 0.0f, 1.0f) * scale),
                           toByte(std::clamp(p.color.g, 0.0f, 1.0f) * scale),
                           toByte(std::clamp(p.color.b, 0.0f, 1.0f) * scale), toByte(alpha)};

    // Positive rotation turns clockwise, like a node's.
    const float radians = -CC_DEGREES_TO_RADIANS(p.rotation);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Rotates an offset about the particle's centre and then moves it there. At 90 degrees c is 0
    // and s is -1, so the top left offset (-h, h) lands on (h, h), the top right.
    auto corner = [&](float x, float y) {
      return vertex3(centre.x + x * c - y * s, centre.y + x * s + y * c, m_fVertexZ);
    };
    ccV3F_C4B_T2F_Quad& q = m_quads[i];
    q.tl = ccV3F_C4B_T2F{corner(-half, half), colour, tex2(left, top)};
    q.bl = ccV3F_C4B_T2F{corner(-half, -half), colour, tex2(left, bottom)};
    q.tr = ccV3F_C4B_T2F{corner(half, half), colour, tex2(right, top)};
    q.br = ccV3F_C4B_T2F{corner(half, -half), colour, tex2(right, bottom)};
  }
}

void CCParticleSystemQuad::ensureBuffers(size_t quads) {
  // Names of 0 force a rebuild even when the capacity suffices, which covers the first draw and
  // the time after a context loss.
  if (quads <= m_bufferCapacity && m_uBuffers[0] && m_uBuffers[1]) return;
  // Grow in steps so a slowly filling emitter does not reallocate every frame.
  size_t capacity = std::max<size_t>(quads, std::max<size_t>(m_bufferCapacity * 2, 16));
  capacity = std::max(capacity, quads);
  if (!m_uBuffers[0] || !m_uBuffers[1]) glGenBuffers(2, m_uBuffers);

  glBindBuffer(GL_ARRAY_BUFFER, m_uBuffers[0]);
  // Only storage is reserved here and the old contents are lost, so the caller has to upload its
  // quads afterwards, as draw() does.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(ccV3F_C4B_T2F_Quad)), nullptr,
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // Index pattern of one chunk; every chunk restarts at vertex 0 of its range.
  const size_t indexed = std::min(capacity, kMaxQuadsPerDraw);
  // At most 16384 quads get indices. The last has base 65532 and highest corner 65535, which still
  // fits a GLushort.
  std::vector<GLushort> indices(indexed * 6);
  for (size_t i = 0; i < indexed; ++i) {
    const auto base = static_cast<GLushort>(i * 4);
    // Corners are stored tl, bl, tr, br.
    const GLushort quad[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                              static_cast<GLushort>(base + 3), static_cast<GLushort>(base + 2),
                              static_cast<GLushort>(base + 1)};
    // Each quad becomes the triangles tl, bl, tr and br, tr, bl, both wound counter-clockwise. The
    // second quad's indices are 4, 5, 6, 7, 6, 5.
    std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<std::ptrdiff_t>(i * 6));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uBuffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  m_bufferCapacity = capacity;
}

void CCParticleSystemQuad::forgetBuffers() {
  m_uBuffers[0] = m_uBuffers[1] = 0;
}

void CCParticleSystemQuad::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  if (!walk.trusts(this)) walk.addUnbounded();
  if (m_pChildren && m_pChildren->count() > 0) {
    sortAllChildren();
    walk.walkChildren(this, toWorld, true);
  }
  CCTexture2D* texture = getTexture();
  // The same conditions as in draw(), so an emitter that would draw nothing adds no item.
  if (!m_particles.empty() && texture && m_pShaderProgram && m_pShaderProgram->isLinked()) {
    fillQuads();
    CCDrawHash hash;
    hash.add(static_cast<const CCNode*>(this));
    CCDrawWalk::addTransform(hash, toWorld);
    CCDrawWalk::addDrawState(hash, texture, m_pShaderProgram, getDrawBlendFunc());
    CCDamageBox box;
    for (const ccV3F_C4B_T2F_Quad& quad : m_quads) {
      // Every quad goes into the hash, so a particle that moves, turns or changes colour changes
      // the item's value, while the box grows to cover them all.
      hash.add(quad);
      box.unite(walk.quadBox(quad, toWorld));
    }
    walk.addItem(hash.value(), box);
    walk.noteBlendLeft(getDrawBlendFunc());
  }
  if (m_pChildren && m_pChildren->count() > 0) walk.walkChildren(this, toWorld, false);
}

void CCParticleSystemQuad::draw() {
  if (m_particles.empty()) return;
  CCTexture2D* texture = getTexture();
  if (!texture || !m_pShaderProgram || !m_pShaderProgram->isLinked()) return;
  // A named local, so that it lives until draw() returns and spans all the GL work below.
  const CCDrawTracking::DescribedDraw described;
  fillQuads();

  ccGLEnable(CC_GL_ALL);
  m_pShaderProgram->use();
  m_pShaderProgram->setUniformsForBuiltins();
  const ccBlendFunc blend = getDrawBlendFunc();
  ccGLBlendFunc(blend.src, blend.dst);
  ccGLBindTexture2D(texture->getName());
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);

  // Must come before the binds below, since it leaves both targets unbound when it reallocates.
  ensureBuffers(m_quads.size());
  glBindBuffer(GL_ARRAY_BUFFER, m_uBuffers[0]);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_quads.size() * sizeof(ccV3F_C4B_T2F_Quad)),
                  m_quads.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uBuffers[1]);
  constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
  // With 20000 quads this loop draws 16384 and then 3616. The indices start from 0 each time, so
  // the attribute pointers move forward by base bytes instead.
  for (size_t first = 0; first < m_quads.size(); first += kMaxQuadsPerDraw) {
    const size_t count = std::min(kMaxQuadsPerDraw, m_quads.size() - first);
    const size_t base = first * sizeof(ccV3F_C4B_T2F_Quad);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ccV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ccV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ccV3F_C4B_T2F, texCoords)));
    // With an index buffer bound, the null pointer means offset 0 in that buffer, not client
    // memory.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    CC_INCREMENT_GL_DRAWS(1);
  }
  // Others draw from client memory and expect no buffer bound.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace cocos2d
