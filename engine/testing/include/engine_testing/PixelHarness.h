#pragma once
// A headless W×H GL context with the director running one scene whose design
// size equals the pixel size (one point per pixel). Tests add nodes to
// scene(), call drawFrame() and read pixels back.
//
// Pixel coordinates have their origin at the BOTTOM-LEFT, like design points:
// pixelAt(x, y) is the pixel covering point (x + 0.5, y + 0.5).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "engine_testing/ImageCompare.h"

namespace cocos2d {

class CCDirector;
class CCEGLView;
class CCScene;
class HeadlessGLContext;

class PixelHarness {
 public:
  PixelHarness(int width, int height);
  ~PixelHarness();
  PixelHarness(const PixelHarness&) = delete;
  PixelHarness& operator=(const PixelHarness&) = delete;

  // False (with error()) when no GL context could be made.
  bool ok() const { return m_context != nullptr; }
  const std::string& error() const { return m_error; }

  int width() const { return m_width; }
  int height() const { return m_height; }
  CCEGLView* view() { return m_view.get(); }
  CCDirector* director();
  // Runs from the first frame on; tests add their nodes to it.
  CCScene* scene() { return m_scene; }

  // One director frame with the given time step, then reads the frame back.
  void drawFrame(double dt = 1.0 / 60.0);
  // One director frame that updates the scene (scheduler, actions, scene
  // changes, transforms) without drawing it or reading it back. Long drives
  // draw only now and then: software rasterising is most of their time.
  void updateFrame(double dt = 1.0 / 60.0);
  // Frame number `frame` of a long drive: drawn and read back every
  // drawEvery-th frame, only updated in between.
  void driveFrame(int frame, int drawEvery = 8, double dt = 1.0 / 60.0);
  // Reads back whatever is in the framebuffer now (after custom GL drawing).
  void readBack();

  ccColor4B pixelAt(int x, int y) const;
  const testing_support::RgbaImage& frame() const { return m_frame; }
  bool saveFrame(const std::string& path) const;

  // Compares the last frame with tests/golden/<name>.png (under
  // $VELTRAX_TEST_SOURCE_DIR, else the source tree). On failure writes
  // <name>.actual.png and <name>.diff.png into golden-failures/ in the test's
  // working directory. With VELTRAX_REBASELINE=1 the golden is rewritten.
  ::testing::AssertionResult matchesGolden(const std::string& name) const;

 private:
  int m_width;
  int m_height;
  std::string m_error;
  std::unique_ptr<HeadlessGLContext> m_context;
  std::unique_ptr<CCEGLView> m_view;
  CCScene* m_scene = nullptr;  // retained
  testing_support::RgbaImage m_frame;
};

// Channel-wise closeness for analytic pixel checks.
::testing::AssertionResult colorNear(const ccColor4B& actual, const ccColor4B& expected, int tolerance = 2);

}  // namespace cocos2d
