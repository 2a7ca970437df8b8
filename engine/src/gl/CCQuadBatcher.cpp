#include "gl/CCQuadBatcher.h"
#include "nodes/CCDrawDamage.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "DeferredDraws.h"
#include "QuadBuffers.h"
#include "SavedGLState.h"
#include "StillQuadCopies.h"
#include "gl/CCGLContextListeners.h"
#include "gl/CCGLProgram.h"
#include "gl/CCQuadRegions.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

namespace {

// 16-bit indices address at most 65536 vertices per call.
constexpr size_t kMaxQuadsPerCall = 65536 / 4;

const std::vector<GLushort>& quadIndices() {
  static const std::vector<GLushort> indices = [] {
    std::vector<GLushort> result(kMaxQuadsPerCall * 6);
    for (size_t i = 0; i < kMaxQuadsPerCall; ++i) {
      const auto base = static_cast<GLushort>(i * 4);
      // Corners are stored tl, bl, tr, br.
      const GLushort quad[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                static_cast<GLushort>(base + 3), static_cast<GLushort>(base + 2),
                                static_cast<GLushort>(base + 1)};
      std::copy(std::begin(quad), std::end(quad), result.begin() + static_cast<long>(i * 6));
    }
    return result;
  }();
  return indices;
}

// The buffer objects quads are drawn from: one index buffer for every call,
// and a vertex buffer per draw call of a frame. Drawing from client memory
// made the driver copy the vertices and scan the indices on every call; a
// buffer is written once. Buffers are not rewritten within a frame: the
// software rasteriser would have to finish the frame's drawing first.
class QuadBuffers {
 public:
  static QuadBuffers& shared() {
    static QuadBuffers buffers;
    return buffers;
  }

  void beginFrame() { m_next = 0; }

  // Binds the index buffer and a vertex buffer holding `bytes` of `data`;
  // the vertex buffer's name, for drawing the same data again this frame.
  GLuint bindFor(const void* data, std::size_t bytes) {
    if (m_generation != ccGLContextGeneration()) forgetNames();
    if (m_indices == 0) createIndexBuffer();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    if (m_next == m_vertexBuffers.size()) {
      GLuint name = 0;
      glGenBuffers(1, &name);
      m_vertexBuffers.push_back(name);
    }
    const GLuint name = m_vertexBuffers[m_next++];
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    return name;
  }

  // Binds the index buffer and a vertex buffer bindFor wrote this frame;
  // false when the context changed since.
  bool bindWritten(GLuint name, unsigned int generation) {
    if (name == 0 || generation != ccGLContextGeneration() || m_generation != generation || m_indices == 0) {
      return false;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    return true;
  }

 private:
  QuadBuffers() {
    // Never destroyed: the registry may go first at exit.
    new CCGLContextListener(CCGLRebuildPhase::Buffers, [] { shared().forgetNames(); }, [] {});
  }

  // The context is gone or new: its names are not ours to delete.
  void forgetNames() {
    m_indices = 0;
    m_vertexBuffers.clear();
    m_next = 0;
    m_generation = ccGLContextGeneration();
  }

  void createIndexBuffer() {
    const std::vector<GLushort>& indices = quadIndices();
    glGenBuffers(1, &m_indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
  }

  GLuint m_indices = 0;
  std::vector<GLuint> m_vertexBuffers;
  std::size_t m_next = 0;
  unsigned int m_generation = ccGLContextGeneration();
};

// Points the three quad attributes into the bound vertex buffer.
void pointQuadAttributes() {
  constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
  glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
  glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

// The blend functions under which a clear texel leaves the target as it
// was and an opaque one (at full colour alpha) replaces it.
bool coverageBlend(const ccBlendFunc& blend) {
  return (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA) && blend.dst == GL_ONE_MINUS_SRC_ALPHA;
}

bool fullAlpha(const ccV3F_C4B_T2F_Quad& quad) {
  return quad.tl.colors.a == 255 && quad.bl.colors.a == 255 && quad.tr.colors.a == 255 && quad.br.colors.a == 255;
}

// One quad's vertices, written to a buffer on first use in a frame and
// drawn from it for the rest of the frame.
class QuadVertices {
 public:
  explicit QuadVertices(const ccV3F_C4B_T2F_Quad& quad) : m_quad(quad) {}
  void bind() {
    if (QuadBuffers::shared().bindWritten(m_buffer, m_generation)) return;
    m_generation = ccGLContextGeneration();
    m_buffer = QuadBuffers::shared().bindFor(&m_quad, sizeof(m_quad));
  }

 private:
  ccV3F_C4B_T2F_Quad m_quad;
  GLuint m_buffer = 0;
  unsigned int m_generation = 0;
};

// The same quad once per box: the scissor keeps each draw to its box.
// Leaves the scissor test on.
void drawQuadInBoxes(QuadVertices& vertices, const std::vector<CCScissorBox>& opaque,
                     const std::vector<CCScissorBox>& blended) {
  glEnableVertexAttribArray(kCCVertexAttrib_Position);
  glEnableVertexAttribArray(kCCVertexAttrib_Color);
  glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
  vertices.bind();
  pointQuadAttributes();
  glEnable(GL_SCISSOR_TEST);
  const auto drawIn = [](const std::vector<CCScissorBox>& boxes) {
    for (const CCScissorBox& box : boxes) {
      glScissor(box.x, box.y, box.width, box.height);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
      CC_INCREMENT_GL_DRAWS(1);
    }
  };
  // Opaque boxes first: a blended box may lie over an opaque tile as well,
  // and an opaque texel drawn again blended stays the same.
  if (!opaque.empty()) {
    glDisable(GL_BLEND);
    drawIn(opaque);
    glEnable(GL_BLEND);
  }
  drawIn(blended);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Keeps an engine object alive for as long as a waiting draw needs it.
std::shared_ptr<CCObject> retained(CCObject* object) {
  if (object) object->retain();
  return std::shared_ptr<CCObject>(object, [](CCObject* o) {
    if (o) o->release();
  });
}

}  // namespace

void ccQuadBuffersBeginFrame() {
  // Whatever waits belongs to the last frame's target.
  CCQuadBatcher::sharedBatcher().flush();
  QuadBuffers::shared().beginFrame();
}

CCQuadBatcher& CCQuadBatcher::sharedBatcher() {
  static CCQuadBatcher instance;
  return instance;
}

CCQuadBatcher::CCQuadBatcher()
    : m_deferred(std::make_unique<DeferredDraws>()), m_copies(std::make_unique<StillQuadCopies>()) {}

void CCQuadBatcher::setCopiesStillQuads(bool on) { m_copies->setEnabled(on); }
bool CCQuadBatcher::copiesStillQuads() const { return m_copies->enabled(); }
long long CCQuadBatcher::stillCopiesMade() const { return m_copies->counts().made; }
long long CCQuadBatcher::quadsDrawnFromCopies() const { return m_copies->counts().drawn; }
long long CCQuadBatcher::stillCopyBands() const { return m_copies->counts().bands; }
long long CCQuadBatcher::stillCopyTexels() const { return m_copies->heldTexels(); }
void CCQuadBatcher::beginFrame(GLuint framebuffer, long width, long height) {
  m_copies->beginFrame(framebuffer, width, height);
}

CCQuadBatcher::~CCQuadBatcher() {
  // At exit no frame follows: what waits is forgotten, not drawn. A waiting
  // draw may hold the last reference to a node whose end calls GL, which
  // flushes through this batcher again, so it must still be whole then.
  m_quads.clear();
  m_deferred->drop();
}

bool CCQuadBatcher::hasPendingWork() const {
  return !m_flushing && (!m_quads.empty() || (m_deferred->waiting() && m_knownFootprints == 0));
}

CCQuadBatcher::KnownFootprint::KnownFootprint(long long x0, long long y0, long long x1, long long y1) {
  CCQuadBatcher& batcher = sharedBatcher();
  batcher.drawPendingQuads();
  batcher.m_deferred->reveal(x0, y0, x1, y1);
  ++batcher.m_knownFootprints;
}

CCQuadBatcher::KnownFootprint::~KnownFootprint() { --sharedBatcher().m_knownFootprints; }

void CCQuadBatcher::addQuad(const ccV3F_C4B_T2F_Quad& quad, CCTexture2D* texture, CCGLProgram* program,
                            const ccBlendFunc& blend, const kmMat4& projection) {
  CCDrawTracking::noteGLCall();
  const CCDrawTracking::DescribedDraw batching;
  const GLuint name = texture ? texture->getName() : 0;
  const bool sameState = !m_quads.empty() && m_texture == name && m_textureObject == texture &&
                         m_program == program && m_blend.src == blend.src && m_blend.dst == blend.dst &&
                         kmMat4AreEqual(&m_projection, &projection);
  if (!sameState) {
    drawPendingQuads();
    m_texture = name;
    if (texture) texture->retain();
    if (m_textureObject) m_textureObject->release();
    m_textureObject = texture;
    if (program) program->retain();
    if (m_program) m_program->release();
    m_program = program;
    m_blend = blend;
    m_projection = projection;
  }
  m_quads.push_back(quad);
}

void CCQuadBatcher::deferDraw(std::function<void()> draw) {
  CCDrawTracking::noteGLCall();
  deferDrawInBoxes([draw](const std::vector<CCScissorBox>& boxes) {
    for (const CCScissorBox& box : boxes) {
      glScissor(box.x, box.y, box.width, box.height);
      draw();
    }
  });
}

void CCQuadBatcher::deferDrawInBoxes(std::function<void(const std::vector<CCScissorBox>& boxes)> draw) {
  CCDrawTracking::noteGLCall();
  const CCDrawTracking::DescribedDraw batching;
  drawPendingQuads();  // quads queued before it go first
  const auto drawRevealed = [draw](const std::vector<CCScissorBox>&, const std::vector<CCScissorBox>& boxes) {
    draw(boxes);
  };
  if (m_deferred->defer(drawRevealed, nullptr)) return;
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  draw(std::vector<CCScissorBox>{CCScissorBox{box[0], box[1], box[2], box[3]}});
}

void CCQuadBatcher::coverDeferredDraws(const CCScissorBox& box) {
  CCDrawTracking::noteGLCall();
  const CCDrawTracking::DescribedDraw batching;
  drawPendingQuads();
  m_deferred->cover(box);
}

void CCQuadBatcher::discard() {
  m_quads.clear();
  if (m_program) m_program->release();
  m_program = nullptr;
  if (m_textureObject) m_textureObject->release();
  m_textureObject = nullptr;
  m_deferred->drop();
}

void CCQuadBatcher::flush() {
  if (m_flushing) return;  // a GL call of the flush itself
  // What waits was noted when it was queued.
  const CCDrawTracking::DescribedDraw batching;
  drawPendingQuads();
  // Nothing is known about what the caller draws next: what waits goes first.
  if (m_knownFootprints == 0) m_deferred->revealAll();
}

void CCQuadBatcher::drawPendingQuads() {
  if (m_quads.empty()) return;
  const CCDrawTracking::DescribedDraw batching;
  // Take the quads out first: the GL calls below must not flush them again.
  m_drawing.swap(m_quads);
  m_quads.clear();
  CCGLProgram* program = m_program;
  m_program = nullptr;
  CCTexture2D* texture = m_textureObject;
  m_textureObject = nullptr;

  if (program && program->isLinked()) {
    m_flushing = true;
    SavedGLState saved;
    saved.capture();
    planQuads(texture, program, saved);
    useQuadState(program->getProgram(), program, m_texture, m_blend, m_projection);
    StillQuadState still;
    const bool mayCopy = mayCopyStill(texture, program, saved);
    if (mayCopy) still = stillState(texture, program, saved);
    // The quads between split ones are drawn as one call. A quad drawn by
    // itself may come from its copy: the rasteriser treats the triangles of
    // a call by what else the call holds, so only a lone quad's copy is
    // drawn as the call would draw it.
    size_t runFrom = 0;
    const auto drawRun = [&](size_t end) {
      if (end == runFrom) return;
      revealUnder(runFrom, end, saved.viewport);
      if (mayCopy && end - runFrom == 1 && m_copies->planCopy(m_drawing[runFrom], still)) {
        m_copies->drawPlanned(m_drawing[runFrom], still);
      } else {
        drawQuads(m_drawing.data() + runFrom, end - runFrom);
      }
    };
    for (size_t i = 0; i < m_drawing.size(); ++i) {
      if (!m_plans[i].split) continue;
      drawRun(i);
      runFrom = i + 1;
      // A split quad is drawn by itself too; its parts make the pixels of
      // the whole, which its copy holds.
      if (mayCopy && m_copies->planCopy(m_drawing[i], still)) {
        revealUnder(i, i + 1, saved.viewport);
        m_copies->drawPlanned(m_drawing[i], still);
        continue;
      }
      drawSplit(m_drawing[i], m_plans[i].regions, program, texture);
    }
    drawRun(m_drawing.size());
    saved.restore();
    m_flushing = false;
  }
  if (program) program->release();
  if (texture) texture->release();
  m_drawing.clear();
}

void CCQuadBatcher::useQuadState(GLuint name, CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                                 const kmMat4& projection) {
  glUseProgram(name);
  kmMat4 identity;
  kmMat4Identity(&identity);
  program->setUniformsForBuiltins(identity, projection);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_BLEND);
  glBlendFunc(blend.src, blend.dst);
}

void CCQuadBatcher::drawSplit(const ccV3F_C4B_T2F_Quad& quad, const CCQuadRegions& regions, CCGLProgram* program,
                              CCTexture2D* texture) {
  // It waits for what is drawn over it: what opaque pictures drawn later
  // hide is never drawn.
  const std::shared_ptr<CCObject> keepProgram = retained(program);
  const std::shared_ptr<CCObject> keepTexture = retained(texture);
  const GLuint name = m_texture;
  const ccBlendFunc blend = m_blend;
  const kmMat4 projection = m_projection;
  const auto draw = [vertices = QuadVertices(quad), program, name, blend, projection, keepProgram, keepTexture](
                        const std::vector<CCScissorBox>& opaque, const std::vector<CCScissorBox>& blended) mutable {
    useQuadState(program->getProgram(), program, name, blend, projection);
    drawQuadInBoxes(vertices, opaque, blended);
  };
  if (m_deferred->defer(draw, &regions)) return;
  for (const auto* boxes : {&regions.opaque, &regions.blended}) {
    for (const CCScissorBox& box : *boxes) {
      m_deferred->mark(box.x, box.y, static_cast<long long>(box.x) + box.width,
                       static_cast<long long>(box.y) + box.height);
    }
  }
  m_deferred->revealMarked();
  QuadVertices vertices(quad);
  drawQuadInBoxes(vertices, regions.opaque, regions.blended);
  glDisable(GL_SCISSOR_TEST);
}

bool CCQuadBatcher::mayCopyStill(CCTexture2D* texture, CCGLProgram* program, const SavedGLState& state) const {
  // A picture the engine uploaded (its content version follows its pixels),
  // the standard sprite program, nothing but the blend between fragment
  // and pixel.
  if (!m_copies->enabled() || state.scissor || !texture || !texture->getCoverage().known()) return false;
  if (program != CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor)) return false;
  if (glIsEnabled(GL_DEPTH_TEST)) return false;
  GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  return mask[0] && mask[1] && mask[2] && mask[3];
}

StillQuadState CCQuadBatcher::stillState(CCTexture2D* texture, CCGLProgram* program,
                                         const SavedGLState& state) const {
  StillQuadState still;
  still.texture = texture;
  still.textureName = m_texture;
  still.program = program;
  still.blend = m_blend;
  still.projection = m_projection;
  std::copy(state.viewport, state.viewport + 4, still.viewport);
  still.framebuffer = state.framebuffer;
  return still;
}

void CCQuadBatcher::planQuads(CCTexture2D* texture, CCGLProgram* program, const SavedGLState& state) {
  if (m_plans.size() < m_drawing.size()) m_plans.resize(m_drawing.size());
  // The colour times the texel, nothing else: clear stays clear, opaque opaque.
  const bool splittable = !state.scissor && texture && texture->getCoverage().known() && coverageBlend(m_blend) &&
                          program == CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
  for (size_t i = 0; i < m_drawing.size(); ++i) {
    const ccV3F_C4B_T2F_Quad& quad = m_drawing[i];
    m_plans[i].split = splittable && ccSplitQuadByCoverage(quad, m_projection, state.viewport, texture->getCoverage(),
                                                           texture->getTexParameters(), fullAlpha(quad),
                                                           m_plans[i].regions);
  }
}

void CCQuadBatcher::revealUnder(size_t first, size_t end, const GLint viewport[4]) {
  if (!m_deferred->waiting()) return;
  // All the tiles under the quads at once: fewer, larger boxes than one
  // reveal per quad.
  for (size_t i = first; i < end; ++i) {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!ccQuadWindowBounds(m_drawing[i], m_projection, viewport, x0, y0, x1, y1)) {
      m_deferred->revealAll();  // forgets the marks too
      return;
    }
    m_deferred->mark(x0, y0, x1, y1);
  }
  m_deferred->revealMarked();
}

void CCQuadBatcher::drawQuads(const ccV3F_C4B_T2F_Quad* quads, size_t count) {
  if (!quads || count == 0) return;
  CCDrawTracking::noteGLCall();
  glEnableVertexAttribArray(kCCVertexAttrib_Position);
  glEnableVertexAttribArray(kCCVertexAttrib_Color);
  glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
  for (size_t first = 0; first < count; first += kMaxQuadsPerCall) {
    const size_t n = std::min(kMaxQuadsPerCall, count - first);
    QuadBuffers::shared().bindFor(quads + first, n * sizeof(ccV3F_C4B_T2F_Quad));
    pointQuadAttributes();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    CC_INCREMENT_GL_DRAWS(1);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace cocos2d
