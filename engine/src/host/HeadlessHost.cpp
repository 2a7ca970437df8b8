/*
 * Provides off-screen GLES2 targets without a window system. The first target sets up a
 * process-wide EGL display, config and context; each target then adds its own pbuffer, or a
 * framebuffer object where no pbuffer can be had, and makes the context current on it. Pixels are
 * read back from that target. Destroying a target frees its own surface or buffers and leaves the
 * shared context alive.
 */
#include "host/HeadlessHost.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>

#include "base/CCCommon.h"
#include "director/CCDirector.h"
#include "gl/ccGLStateCache.h"

namespace cocos2d {

namespace {

void setError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

std::string eglErrorText(const char* what) {
  char buffer[96];
  // eglGetError also resets the stored error, so this must run right after the failing call and
  // once per failure. Text beyond the buffer is cut off, not overrun.
  std::snprintf(buffer, sizeof buffer, "%s failed (EGL error 0x%04x)", what, eglGetError());
  return buffer;
}

EGLDisplay surfacelessDisplay() {
  // An extension entry point has to be looked up at run time; a null result is reported as no
  // display.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// One EGL context serves every off-screen target of the process: textures,
// programs and buffers that engine caches keep stay valid when a test makes
// its next target.
struct SharedEgl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  bool pbufferConfig = false;
};

// Returns the shared state, creating it on first use. A failed setup is remembered: later calls
// report the same message at once and do not try EGL again.
SharedEgl* sharedEgl(std::string* error) {
  static SharedEgl shared;
  static std::string failure;
  if (shared.context != EGL_NO_CONTEXT) return &shared;
  if (!failure.empty()) {
    setError(error, failure);
    return nullptr;
  }
  const auto fail = [&](const std::string& message) -> SharedEgl* {
    failure = message;
    setError(error, failure);
    return nullptr;
  };

  EGLDisplay display = surfacelessDisplay();
  if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
  if (!eglInitialize(display, nullptr, nullptr)) return fail(eglErrorText("eglInitialize"));
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglErrorText("eglBindAPI"));

  // Prefer a pbuffer config so framebuffer 0 is the target; else any ES2 one.
  // Nothing tests depth or stencil: no stencil, and the smallest depth
  // buffer (the software rasteriser rounds a few edge pixels differently
  // with none at all).
  const EGLint pbufferAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                   EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                   EGL_DEPTH_SIZE, 16, EGL_STENCIL_SIZE, 0, EGL_NONE};
  const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig can succeed with zero matches, hence the extra test of count.
  const bool pbuffer = eglChooseConfig(display, pbufferAttribs, &config, 1, &count) && count > 0;
  if (!pbuffer && !(eglChooseConfig(display, anyAttribs, &config, 1, &count) && count > 0)) {
    return fail(eglErrorText("eglChooseConfig"));
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) return fail(eglErrorText("eglCreateContext"));

  // Filled in after the last step that can fail, so a context other than EGL_NO_CONTEXT means the
  // other fields are valid too.
  shared.display = display;
  shared.config = config;
  shared.context = context;
  shared.pbufferConfig = pbuffer;
  return &shared;
}

}  // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int width, int height, std::string* error) {
  std::unique_ptr<HeadlessGLContext> context(new HeadlessGLContext());
  // On failure the half-built object is destroyed on return, and its destructor releases whatever
  // init had already made.
  if (!context->init(width, height, error)) return nullptr;
  return context;
}

bool HeadlessGLContext::init(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    setError(error, "invalid context size");
    return false;
  }
  m_width = width;
  m_height = height;

  SharedEgl* shared = sharedEgl(error);
  if (!shared) return false;
  m_display = shared->display;
  m_context = shared->context;

  if (shared->pbufferConfig) {
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    // A failed pbuffer is not an error yet: m_usesPbuffer stays unset and the framebuffer object
    // below takes over.
    EGLSurface surface = eglCreatePbufferSurface(shared->display, shared->config, surfaceAttribs);
    if (surface != EGL_NO_SURFACE) {
      m_surface = surface;
      m_usesPbuffer = true;
    }
  }
  // Has to come before createOwnFramebuffer and the state reset, since GL calls need a current
  // context.
  if (!makeCurrent()) {
    setError(error, eglErrorText("eglMakeCurrent"));
    return false;
  }
  if (!m_usesPbuffer && !createOwnFramebuffer(error)) return false;

  // Whatever an earlier target left bound or switched on is reset here.
  ccGLInvalidateStateCache();
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  return true;
}

bool HeadlessGLContext::createOwnFramebuffer(std::string* error) {
  // The ids go straight into members, so the destructor can delete them even if the completeness
  // check fails. The framebuffer is left bound as the drawing target.
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glGenRenderbuffers(1, &m_colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, m_width, m_height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
  glGenRenderbuffers(1, &m_depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
  // As the pbuffer: 16-bit depth, no stencil.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, m_width, m_height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    setError(error, "off-screen framebuffer incomplete");
    return false;
  }
  return true;
}

HeadlessGLContext::~HeadlessGLContext() {
  // No display means init stopped before it reached EGL, so there is nothing to release.
  if (!m_display) return;
  if (SharedEgl* shared = sharedEgl(nullptr)) m_context = shared->context;
  auto display = static_cast<EGLDisplay>(m_display);
  auto context = static_cast<EGLContext>(m_context);
  // GL ids mean something only in the context that is current, so the buffers are deleted only
  // while the shared one is.
  if (eglGetCurrentContext() == context) {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colorBuffer) glDeleteRenderbuffers(1, &m_colorBuffer);
    if (m_depthBuffer) glDeleteRenderbuffers(1, &m_depthBuffer);
  }
  // The shared context stays current without a surface, so engine caches
  // can still release their GL objects later.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // Where the driver refuses a context without a surface, the context is released entirely, so
    // that the surface is no longer current when it is destroyed below.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (m_surface) eglDestroySurface(display, static_cast<EGLSurface>(m_surface));
}

bool HeadlessGLContext::makeCurrent() {
  // The shared context may have been replaced by a forced loss.
  if (SharedEgl* shared = sharedEgl(nullptr)) m_context = shared->context;
  auto display = static_cast<EGLDisplay>(m_display);
  auto surface = m_surface ? static_cast<EGLSurface>(m_surface) : EGL_NO_SURFACE;
  if (!eglMakeCurrent(display, surface, surface, static_cast<EGLContext>(m_context))) return false;
  // The binding belongs to the shared context, so another target may have changed it in the
  // meantime.
  if (m_framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  return true;
}

// Replaces the shared context with a fresh one on the same display and config, to imitate the loss
// of a GL context. Pbuffers belong to the display and survive this; a target's own framebuffer
// object would vanish with the old context, hence the refusal below.
bool HeadlessGLContext::forceContextLoss(std::string* error) {
  SharedEgl* shared = sharedEgl(error);
  if (!shared) return false;
  if (!shared->pbufferConfig) {
    setError(error, "a forced context loss needs pbuffer targets");
    return false;
  }
  EGLDisplay display = shared->display;
  // Must be read before the context is released, as there is no current surface afterwards.
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  // Everything of the old context goes with it.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, shared->context);
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  shared->context = eglCreateContext(display, shared->config, EGL_NO_CONTEXT, contextAttribs);
  if (shared->context == EGL_NO_CONTEXT) {
    setError(error, eglErrorText("eglCreateContext"));
    return false;
  }
  if (!eglMakeCurrent(display, surface, surface, shared->context)) {
    setError(error, eglErrorText("eglMakeCurrent"));
    return false;
  }
  if (surface != EGL_NO_SURFACE) {
    EGLint width = 0;
    EGLint height = 0;
    eglQuerySurface(display, surface, EGL_WIDTH, &width);
    eglQuerySurface(display, surface, EGL_HEIGHT, &height);
    glViewport(0, 0, width, height);
  }
  // Told last, when the new context is current and GL objects can be created again. Without a
  // director nobody needs telling.
  if (CCDirector* director = CCDirector::existingDirector()) director->onGLContextRecreated();
  return true;
}

// Returns tightly packed RGBA bytes, bottom row first as GL delivers them; a 4x2 target gives 32
// bytes. It does not call makeCurrent, so the context must already be current.
std::vector<unsigned char> HeadlessGLContext::readPixels() {
  // Quads still queued would otherwise be missing from the picture.
  ccGLFlushPendingDraws();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(m_width) * m_height * 4);
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  // Rows must follow each other without padding to fit the vector. A leftover alignment of 8 would
  // stretch a 3-pixel row from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  return pixels;
}

}  // namespace cocos2d
