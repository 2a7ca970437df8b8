/*
 * Snapshots GL state into plain fields with capture() and writes it back with restore(), using
 * direct GL calls. Call capture() first, then draw, then call restore() in the same context;
 * restore() applies whatever the fields hold, so without a capture it would set the defaults. Of
 * the texture bindings only unit 0's is kept. capture() leaves unit 0 active, and it must still be
 * active when restore() starts.
 */
#pragma once
// Engine-internal: the GL state a flush of the batcher changes, read before
// and put back after, so state game code set directly survives.
#include <GLES2/gl2.h>

#include "gl/ccGLStateCache.h"

namespace cocos2d {

struct SavedGLAttribute {
  GLint enabled = 0;
  GLint size = 4;
  GLint type = GL_FLOAT;
  GLint normalized = 0;
  GLint stride = 0;
  GLint buffer = 0;
  // A byte offset when buffer is not 0, otherwise an address in client memory. Only the address is
  // kept, so that memory must outlive the snapshot.
  void* pointer = nullptr;
};

struct SavedGLState {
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
  GLboolean scissor = GL_FALSE;
  GLint scissorBox[4] = {0, 0, 0, 0};
  GLint framebuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  SavedGLAttribute attributes[kCCVertexAttrib_MAX];

  void capture() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // The binding query below answers for the active unit, so the caller's unit is read before
    // this switch.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (GLuint i = 0; i < kCCVertexAttrib_MAX; ++i) {
      SavedGLAttribute& a = attributes[i];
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
      const SavedGLAttribute& a = attributes[i];
      // glVertexAttribPointer records whichever array buffer is bound when it is called. With
      // attribute 0 in buffer 5 and attribute 1 in buffer 7, each must be bound in turn or both
      // would read from one.
      glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer));
      glVertexAttribPointer(i, a.size, static_cast<GLenum>(a.type), a.normalized ? GL_TRUE : GL_FALSE,
                            a.stride, a.pointer);
      if (a.enabled) {
        glEnableVertexAttribArray(i);
      } else {
        glDisableVertexAttribArray(i);
      }
    }
    // Only after the loop, which leaves the last attribute's buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer));
    glUseProgram(static_cast<GLuint>(program));
    // Binds on the active unit, so it comes before the caller's own unit is made active again.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    if (blend) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (scissor) {
      glEnable(GL_SCISSOR_TEST);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
};

}  // namespace cocos2d
