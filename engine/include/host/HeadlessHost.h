#pragma once
// An off-screen OpenGL ES 2 context of a fixed size, for tests, tools and
// benchmarks: Mesa's surfaceless EGL platform, drawing into a pbuffer (or,
// where pbuffers are missing, a framebuffer object of our own bound as the
// default target). All targets of a process share one context, so GL
// objects kept by engine caches outlive any single target.
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {

class HeadlessGLContext {
 public:
  // Null (and *error filled) when no context can be made.
  static std::unique_ptr<HeadlessGLContext> create(int width, int height, std::string* error = nullptr);
  ~HeadlessGLContext();
  HeadlessGLContext(const HeadlessGLContext&) = delete;
  HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

  int width() const { return m_width; }
  int height() const { return m_height; }
  bool makeCurrent();
  // True when drawing goes to a pbuffer; false for the own-FBO fallback.
  bool usesPbuffer() const { return m_usesPbuffer; }
  // Framebuffer that stands for the window (0 with a pbuffer).
  unsigned int defaultFramebuffer() const { return m_framebuffer; }

  // RGBA8 pixels of the whole target, row 0 at the bottom.
  std::vector<unsigned char> readPixels();

  // Tests: destroys the process's GL context and makes a new one current on
  // the target drawn to now, as a real context loss would, then lets the
  // director rebuild (CCDirector::onGLContextRecreated). False when no new
  // context can be made or the targets are not pbuffers.
  static bool forceContextLoss(std::string* error = nullptr);

 private:
  HeadlessGLContext() = default;
  bool init(int width, int height, std::string* error);
  bool createOwnFramebuffer(std::string* error);

  int m_width = 0;
  int m_height = 0;
  void* m_display = nullptr;
  void* m_context = nullptr;
  void* m_surface = nullptr;
  bool m_usesPbuffer = false;
  unsigned int m_framebuffer = 0;
  unsigned int m_colorBuffer = 0;
  unsigned int m_depthBuffer = 0;
};

}  // namespace cocos2d
