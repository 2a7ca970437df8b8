#include "gl/CCQuadBatcher.h"

#include <algorithm>
#include <cstring>

#include "QuadBuffers.h"
#include "gl/CCGLContextListeners.h"
#include "gl/CCGLProgram.h"
#include "gl/ccGLStateCache.h"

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

  // Binds the index buffer and a vertex buffer holding `bytes` of `data`.
  void bindFor(const void* data, std::size_t bytes) {
    if (m_generation != ccGLContextGeneration()) forgetNames();
    if (m_indices == 0) createIndexBuffer();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    if (m_next == m_vertexBuffers.size()) {
      GLuint name = 0;
      glGenBuffers(1, &name);
      m_vertexBuffers.push_back(name);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffers[m_next++]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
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

// The GL state a flush changes, read before and put back after.
struct SavedAttribute {
  GLint enabled = 0;
  GLint size = 4;
  GLint type = GL_FLOAT;
  GLint normalized = 0;
  GLint stride = 0;
  GLint buffer = 0;
  void* pointer = nullptr;
};

struct SavedState {
  GLint program = 0;
  GLint activeTexture = GL_TEXTURE0;
  GLint texture = 0;
  GLint arrayBuffer = 0;
  GLint elementBuffer = 0;
  GLboolean blend = GL_FALSE;
  GLint blendSrcRgb = GL_ONE;
  GLint blendDstRgb = GL_ZERO;
  GLint blendSrcAlpha = GL_ONE;
  GLint blendDstAlpha = GL_ZERO;
  SavedAttribute attributes[kCCVertexAttrib_MAX];

  void capture() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    for (GLuint i = 0; i < kCCVertexAttrib_MAX; ++i) {
      SavedAttribute& a = attributes[i];
      glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
      glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
      glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
      glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
      glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
      glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
      glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
    }
  }

  void restore() const {
    for (GLuint i = 0; i < kCCVertexAttrib_MAX; ++i) {
      const SavedAttribute& a = attributes[i];
      glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer));
      glVertexAttribPointer(i, a.size, static_cast<GLenum>(a.type), a.normalized ? GL_TRUE : GL_FALSE,
                            a.stride, a.pointer);
      if (a.enabled) {
        glEnableVertexAttribArray(i);
      } else {
        glDisableVertexAttribArray(i);
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer));
    glUseProgram(static_cast<GLuint>(program));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    if (blend) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
  }
};

}  // namespace

void ccQuadBuffersBeginFrame() { QuadBuffers::shared().beginFrame(); }

CCQuadBatcher& CCQuadBatcher::sharedBatcher() {
  static CCQuadBatcher instance;
  return instance;
}

void CCQuadBatcher::addQuad(const ccV3F_C4B_T2F_Quad& quad, GLuint texture, CCGLProgram* program,
                            const ccBlendFunc& blend, const kmMat4& projection) {
  const bool sameState = !m_quads.empty() && m_texture == texture && m_program == program &&
                         m_blend.src == blend.src && m_blend.dst == blend.dst &&
                         kmMat4AreEqual(&m_projection, &projection);
  if (!sameState) {
    flush();
    m_texture = texture;
    if (program) program->retain();
    if (m_program) m_program->release();
    m_program = program;
    m_blend = blend;
    m_projection = projection;
  }
  m_quads.push_back(quad);
}

void CCQuadBatcher::discard() {
  m_quads.clear();
  if (m_program) m_program->release();
  m_program = nullptr;
}

void CCQuadBatcher::flush() {
  if (m_quads.empty()) return;
  // Take the quads out first: the GL calls below must not flush them again.
  m_drawing.swap(m_quads);
  m_quads.clear();
  CCGLProgram* program = m_program;
  m_program = nullptr;

  if (program && program->isLinked()) {
    SavedState saved;
    saved.capture();

    glUseProgram(program->getProgram());
    kmMat4 identity;
    kmMat4Identity(&identity);
    program->setUniformsForBuiltins(identity, m_projection);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glEnable(GL_BLEND);
    glBlendFunc(m_blend.src, m_blend.dst);
    drawQuads(m_drawing.data(), m_drawing.size());

    saved.restore();
  }
  if (program) program->release();
  m_drawing.clear();
}

void CCQuadBatcher::drawQuads(const ccV3F_C4B_T2F_Quad* quads, size_t count) {
  if (!quads || count == 0) return;
  glEnableVertexAttribArray(kCCVertexAttrib_Position);
  glEnableVertexAttribArray(kCCVertexAttrib_Color);
  glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
  constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
  for (size_t first = 0; first < count; first += kMaxQuadsPerCall) {
    const size_t n = std::min(kMaxQuadsPerCall, count - first);
    QuadBuffers::shared().bindFor(quads + first, n * sizeof(ccV3F_C4B_T2F_Quad));
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    CC_INCREMENT_GL_DRAWS(1);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace cocos2d
