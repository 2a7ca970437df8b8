#include "gl/CCQuadBatcher.h"

#include <algorithm>
#include <cstring>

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
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glEnableVertexAttribArray(kCCVertexAttrib_Position);
  glEnableVertexAttribArray(kCCVertexAttrib_Color);
  glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
  const std::vector<GLushort>& indices = quadIndices();
  constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
  for (size_t first = 0; first < count; first += kMaxQuadsPerCall) {
    const size_t n = std::min(kMaxQuadsPerCall, count - first);
    const auto* base = reinterpret_cast<const unsigned char*>(quads + first);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV3F_C4B_T2F, colors));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, texCoords));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, indices.data());
    CC_INCREMENT_GL_DRAWS(1);
  }
}

}  // namespace cocos2d
