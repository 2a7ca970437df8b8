#pragma once
// Merges consecutive textured quads that share texture, program, blend
// function and projection into one draw call.
//
// Standalone sprites hand over their quads already transformed by the
// model-view matrix; the quads wait here until something else is about to
// touch GL (every engine GL entry point calls ccGLFlushPendingDraws), a quad
// with different state arrives, a read-back happens or the frame ends.
// A flush restores the program, texture binding, buffer bindings, vertex
// attribute set-up and blend state it found, so GL state that game code set
// directly just before an engine call survives.
#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "base/ccTypes.h"
#include "gl/kmMat4.h"

namespace cocos2d {

class CCGLProgram;

class CCQuadBatcher {
 public:
  static CCQuadBatcher& sharedBatcher();

  // Queues one quad in eye space (model-view already applied).
  void addQuad(const ccV3F_C4B_T2F_Quad& quad, GLuint texture, CCGLProgram* program,
               const ccBlendFunc& blend, const kmMat4& projection);
  bool hasPendingQuads() const { return !m_quads.empty(); }
  size_t pendingQuadCount() const { return m_quads.size(); }
  void flush();
  // Forgets pending quads without drawing them (the context went away).
  void discard();

  // Draws quads with whatever program, texture and blend are current, from
  // buffer objects written once per call; one draw call per 16384 quads.
  // Leaves no buffer bound.
  static void drawQuads(const ccV3F_C4B_T2F_Quad* quads, size_t count);

 private:
  CCQuadBatcher() = default;

  std::vector<ccV3F_C4B_T2F_Quad> m_quads;
  std::vector<ccV3F_C4B_T2F_Quad> m_drawing;
  GLuint m_texture = 0;
  CCGLProgram* m_program = nullptr;  // retained while quads are pending
  ccBlendFunc m_blend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  kmMat4 m_projection{};
};

}  // namespace cocos2d
