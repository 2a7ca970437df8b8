// How the window's frames reach the X server. With the software renderer
// they are read back from the framebuffer the game draws into and handed
// over in shared memory: right way up, in the window's byte order, at the
// window's size as it changes, again after a context loss. A GPU, or a
// server without MIT-SHM, keeps the driver's window surface; a server that
// goes away fails the swap. The window tests skip without Xvfb.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "XServer.h"
#include "winrt/OpenGLES.h"
#include "winrt/SoftwareFramebuffer.h"
#include "winrt/X11Connection.h"

namespace {

using cocos2d::OpenGLES;
using cocos2d::Presentation;

struct Colour {
  float r, g, b;
};
constexpr Colour kRed{1, 0, 0};
constexpr Colour kGreen{0, 1, 0};
constexpr Colour kBlue{0, 0, 1};

// The whole target in blue, its top-left quarter in the mark's colour.
void drawMarks(int width, int height, Colour mark, float alpha = 1.0f) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kBlue.r, kBlue.g, kBlue.b, alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // GL counts rows from the bottom.
  glScissor(0, height - height / 2, width / 2, height / 2);
  glClearColor(mark.r, mark.g, mark.b, alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

bool isColour(const std::uint8_t* rgba, Colour colour) {
  return rgba[0] == colour.r * 255 && rgba[1] == colour.g * 255 && rgba[2] == colour.b * 255;
}

TEST(SoftwareDriver, OnlyMesasSoftwareRasteriserCounts) {
  struct Case {
    const char* name;
    bool software;
  };
  for (const Case& c : {Case{"swrast", true}, Case{"iris", false}, Case{"radeonsi", false}, Case{"zink", false},
                        Case{"", false}, Case{nullptr, false}}) {
    EXPECT_EQ(cocos2d::isSoftwareDriver(c.name), c.software) << (c.name ? c.name : "(none)");
  }
}

struct ReadPath {
  const char* name;
  bool bgra;
  bool topFirst;
};

class SoftwareFramebufferRead : public testing::TestWithParam<ReadPath> {};

TEST_P(SoftwareFramebufferRead, GivesRowsTopFirstInBgraOrderWithoutAlpha) {
  cocos2d::EglTarget target;
  target.headless = true;
  OpenGLES egl(target, cocos2d::EglCalls::system());
  egl.initialize();
  const cocos2d::RenderPanel panel{0, 1, 1};
  EGLSurface surface = egl.createSurface(&panel, std::nullopt);
  egl.makeCurrent(surface);
  {
    cocos2d::SoftwareFramebuffer framebuffer;
    framebuffer.allowReadExtensions(GetParam().bgra, GetParam().topFirst);
    // Odd sizes, so a row of the wrong length shows.
    constexpr int kWidth = 7;
    constexpr int kHeight = 5;
    ASSERT_TRUE(framebuffer.bind(kWidth, kHeight, {false, true}));
    // Cleared with no alpha at all: a target without alpha reads it as full.
    drawMarks(kWidth, kHeight, kRed, 0.0f);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    std::vector<std::uint8_t> read(kWidth * kHeight * 4);
    framebuffer.readBgraTopFirst(read.data());

    std::vector<std::uint8_t> expected;
    for (int row = 0; row < kHeight; ++row) {
      for (int x = 0; x < kWidth; ++x) {
        const bool marked = row < kHeight / 2 && x < kWidth / 2;
        expected.insert(expected.end(), {0, 0, 0, 255});
        expected[expected.size() - (marked ? 2 : 4)] = 255;
      }
    }
    EXPECT_EQ(read, expected);
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8) << "the reader's own pack state is put back";

    // Rows [1, 4) from the bottom land where the whole read puts them, and
    // nothing else is written.
    std::vector<std::uint8_t> rows(read.size(), 7);
    framebuffer.readRowsBgraTopFirst(rows.data(), 1, 4);
    const std::size_t rowBytes = kWidth * 4;
    for (int row = 0; row < kHeight; ++row) {
      const bool inRows = row >= kHeight - 4 && row < kHeight - 1;
      for (std::size_t i = 0; i < rowBytes; ++i) {
        const std::size_t at = static_cast<std::size_t>(row) * rowBytes + i;
        ASSERT_EQ(rows[at], inRows ? expected[at] : 7) << "row " << row << " byte " << i;
      }
    }

    // A new size is drawn and read whole.
    ASSERT_TRUE(framebuffer.bind(3, 2, {false, true}));
    drawMarks(3, 2, kGreen);
    std::vector<std::uint8_t> small(3 * 2 * 4);
    framebuffer.readBgraTopFirst(small.data());
    EXPECT_EQ(small, (std::vector<std::uint8_t>{0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,  //
                                                255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}));
  }
  eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  egl.destroySurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Paths, SoftwareFramebufferRead,
                         testing::Values(ReadPath{"driverExtensions", true, true},
                                         ReadPath{"bgraOnly", true, false}, ReadPath{"topFirstOnly", false, true},
                                         ReadPath{"plain", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An EGL object on a virtual X server and a window of the test's own on
// the visual of its configuration.
class WindowPresentation : public testing::Test {
 protected:
  static constexpr int kScreenWidth = 640;
  static constexpr int kScreenHeight = 400;

  void TearDown() override {
    egl.cleanup();
    // A server that is gone takes the connection with it: closing it would
    // end the process.
    if (server && !serverStopped) closeX11Connection(x11);
  }

  void start(const std::vector<std::string>& serverArguments = {},
             cocos2d::EglCalls calls = cocos2d::EglCalls::system()) {
    server.emplace(kScreenWidth, kScreenHeight, serverArguments);
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server->display().c_str(), 1);
    x11 = openX11Connection();
    ASSERT_NE(x11, nullptr);
    cocos2d::EglTarget target;
    target.x11Display = x11;
    egl.setTarget(target, std::move(calls));
    egl.initialize();
    window = server->openWindow(width, height, egl.nativeVisualId());
    ASSERT_NE(window, 0u);
    surface = makeSurface();
  }

  EGLSurface makeSurface() {
    const cocos2d::RenderPanel panel{window, width, height};
    EGLSurface made = egl.createSurface(&panel, std::nullopt);
    egl.makeCurrent(made);
    return made;
  }

  // Draws and presents frames until the screen shows the marks over the
  // whole window (the server hears of a new size a frame or two late).
  bool framesShow(Colour mark) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      drawMarks(width, height, mark);
      if (egl.swapBuffers(surface) != EGL_TRUE) return false;
      if (screenShows(mark)) return true;
    }
    return false;
  }

  bool screenShows(Colour mark) const {
    const auto screen = server->capture();
    if (screen.width != kScreenWidth || screen.height != kScreenHeight) return false;
    // Window pixels from its top-left corner; the capture's rows are bottom first.
    auto pixel = [&](int x, int y) { return screen.at(x, kScreenHeight - 1 - y); };
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    return isColour(pixel(0, 0), mark) && isColour(pixel(halfWidth - 1, halfHeight - 1), mark) &&
           isColour(pixel(halfWidth, 0), kBlue) && isColour(pixel(0, halfHeight), kBlue) &&
           isColour(pixel(width - 1, height - 1), kBlue);
  }

  std::optional<veltrax_test::VirtualXServer> server;
  bool serverStopped = false;
  void* x11 = nullptr;
  OpenGLES egl;
  unsigned long window = 0;
  EGLSurface surface = EGL_NO_SURFACE;
  int width = 320;
  int height = 200;
};

TEST_F(WindowPresentation, TheSoftwareRendererPresentsThroughSharedMemoryAtTheWindowsSize) {
  if (veltrax_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  start();
  ASSERT_TRUE(egl.softwareRenderer());
  EXPECT_EQ(egl.presentation(surface), Presentation::SharedMemory);
  EXPECT_TRUE(framesShow(kRed));
  // Larger, smaller, and another shape: the framebuffer and the shared
  // image follow the window.
  for (const auto& [w, h] : {std::pair{480, 300}, std::pair{200, 120}, std::pair{101, 333}}) {
    width = w;
    height = h;
    ASSERT_TRUE(server->resizeWindow(window, w, h));
    EXPECT_TRUE(framesShow(w % 2 ? kGreen : kRed)) << w << " x " << h;
  }
}

TEST_F(WindowPresentation, AContextLossPresentsAgainFromTheNewContext) {
  if (veltrax_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  start();
  ASSERT_TRUE(framesShow(kRed));
  // As the page recovers: surface gone, display and context made anew.
  eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  egl.destroySurface(surface);
  egl.reset();
  surface = makeSurface();
  EXPECT_EQ(egl.presentation(surface), Presentation::SharedMemory);
  EXPECT_TRUE(framesShow(kGreen));
}

TEST_F(WindowPresentation, WithoutMitShmTheDriversWindowSurfaceIsKept) {
  if (veltrax_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  start({"-extension", "MIT-SHM"});
  EXPECT_TRUE(egl.softwareRenderer());
  EXPECT_EQ(egl.presentation(surface), Presentation::WindowSurface);
  EXPECT_TRUE(framesShow(kRed));
}

TEST_F(WindowPresentation, AGpuKeepsItsWindowSurface) {
  if (veltrax_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  cocos2d::EglCalls calls = cocos2d::EglCalls::system();
  calls.displayDriverName = [](EGLDisplay) { return "iris"; };
  start({}, calls);
  EXPECT_FALSE(egl.softwareRenderer());
  EXPECT_EQ(egl.presentation(surface), Presentation::WindowSurface);
  EXPECT_TRUE(framesShow(kRed));
}

TEST_F(WindowPresentation, AServerThatGoesAwayFailsTheSwap) {
  if (veltrax_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  start();
  ASSERT_TRUE(framesShow(kRed));
  server->stop();
  serverStopped = true;
  bool failed = false;
  for (int frame = 0; frame < 10 && !failed; ++frame) {
    drawMarks(width, height, kRed);
    failed = egl.swapBuffers(surface) != EGL_TRUE;
  }
  EXPECT_TRUE(failed) << "frames into a lost display must fail the swap";
  eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  egl.destroySurface(surface);
}

}  // namespace
