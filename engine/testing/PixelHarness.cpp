/*
 * Runs the director against a headless GL context so tests can step frames and check the pixels.
 * Construction builds context, view, director and scene in that order, and destruction takes them
 * down with the context last. Drawn frames are read back into one stored picture, which the pixel
 * lookup, the saving and the golden comparison all use.
 */
#include "engine_testing/PixelHarness.h"

#include <cstdlib>
#include <filesystem>

#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "gl/ccGLStateCache.h"
#include "host/HeadlessHost.h"
#include "nodes/CCScene.h"
#include "program_folder.h"

namespace cocos2d {

using testing_support::RgbaImage;

PixelHarness::PixelHarness(int width, int height) : m_width(width), m_height(height) {
  m_context = HeadlessGLContext::create(width, height, &m_error);
  // Without a context the view and scene are never made, and the reason stays in m_error.
  if (!m_context) return;
  m_view.reset(CCEGLView::create(static_cast<float>(width), static_cast<float>(height)));
  m_view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height), kResolutionExactFit);
  CCDirector* director = CCDirector::sharedDirector();
  director->setOpenGLView(m_view.get());
  director->startAnimation();
  m_scene = CCScene::create();
  // The harness keeps its own reference, so the scene outlives the director's purge in the
  // destructor.
  m_scene->retain();
  director->runWithScene(m_scene);
}

PixelHarness::~PixelHarness() {
  // The order matters: the director goes while its view and the GL context still exist, then
  // popping the pool frees autoreleased objects that may own GL resources. The context must go
  // last.
  CCDirector::purgeSharedDirector();
  CC_SAFE_RELEASE(m_scene);
  CCPoolManager::sharedPoolManager()->pop();
  m_view.reset();
  m_context.reset();
}

CCDirector* PixelHarness::director() { return CCDirector::sharedDirector(); }

void PixelHarness::drawFrame(double dt) {
  if (!ok()) return;
  CCDirector::sharedDirector()->drawFrame(dt);
  readBack();
}

// Advances the game without a readback, so the stored picture remains that of the last drawn
// frame. Drawing is switched on again for the next drawFrame().
void PixelHarness::updateFrame(double dt) {
  if (!ok()) return;
  CCDirector* director = CCDirector::sharedDirector();
  director->setDrawingEnabled(false);
  director->drawFrame(dt);
  director->setDrawingEnabled(true);
}

void PixelHarness::driveFrame(int frame, int drawEvery, double dt) {
  // With drawEvery 3, frames 0, 3 and 6 are drawn and the others only updated. Testing for 1 or
  // less first also keeps a zero out of the remainder.
  if (drawEvery <= 1 || frame % drawEvery == 0) {
    drawFrame(dt);
  } else {
    updateFrame(dt);
  }
}

void PixelHarness::readBack() {
  if (!ok()) return;
  m_frame.width = m_width;
  m_frame.height = m_height;
  m_frame.pixels = m_context->readPixels();
}

ccColor4B PixelHarness::pixelAt(int x, int y) const {
  // Outside the picture, or before any readback, the answer is transparent black, which a test
  // cannot tell from a pixel that really has that value.
  if (m_frame.empty() || x < 0 || y < 0 || x >= m_frame.width || y >= m_frame.height) return ccc4(0, 0, 0, 0);
  const auto* p = m_frame.at(x, y);
  return ccc4(p[0], p[1], p[2], p[3]);
}

bool PixelHarness::saveFrame(const std::string& path) const { return testing_support::savePng(m_frame, path); }

::testing::AssertionResult PixelHarness::matchesGolden(const std::string& name) const {
  namespace fs = std::filesystem;
  const char* sourceDir = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  // A variable that is set but empty counts as unset and falls back to the built-in folder.
  const fs::path sourceRoot = sourceDir && *sourceDir ? fs::path(sourceDir)
                                                      : fs::path(test_paths::besideProgram(VELTRAX_DEFAULT_TEST_SOURCE_DIR));
  const fs::path golden = sourceRoot / "golden" / (name + ".png");

  const char* rebaseline = std::getenv("VELTRAX_REBASELINE");
  // Only the exact value "1" rewrites the golden from the current frame; that path succeeds
  // without comparing anything.
  if (rebaseline && std::string(rebaseline) == "1") {
    if (!saveFrame(golden.string())) return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess() << "rebaselined " << golden;
  }

  const RgbaImage expected = testing_support::loadPng(golden.string());
  // An unreadable or damaged golden also loads as empty and is reported as missing.
  if (expected.empty()) {
    return ::testing::AssertionFailure() << "golden " << golden
                                         << " is missing; run scripts/rebaseline-goldens";
  }
  const auto diff = testing_support::compareImages(m_frame, expected);
  if (testing_support::withinGoldenTolerance(diff, static_cast<long>(m_frame.width) * m_frame.height)) {
    return ::testing::AssertionSuccess();
  }

  const fs::path outDir = fs::current_path() / "golden-failures";
  std::error_code ignored;
  // The error code overload keeps a failure to create the folder from throwing, so the test still
  // reports the mismatch itself.
  fs::create_directories(outDir, ignored);
  const fs::path actualPath = outDir / (name + ".actual.png");
  const fs::path diffPath = outDir / (name + ".diff.png");
  saveFrame(actualPath.string());
  // With different sizes compareImages() returns before filling its diff picture, so there is none
  // to save.
  if (diff.sameSize) testing_support::savePng(diff.diff, diffPath.string());
  auto failure = ::testing::AssertionFailure();
  if (!diff.sameSize) {
    failure << "frame " << m_frame.width << "x" << m_frame.height << " vs golden " << expected.width << "x"
            << expected.height;
  } else {
    failure << diff.differingPixels << " pixels differ (max channel delta " << diff.maxChannelDelta << ")";
  }
  return failure << "; wrote " << actualPath << " and " << diffPath;
}

::testing::AssertionResult colorNear(const ccColor4B& actual, const ccColor4B& expected, int tolerance) {
  // The byte channels are promoted to int before subtracting, so 10 - 12 gives -2 and does not
  // wrap.
  const int deltas[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
  for (int d : deltas) {
    // The tolerance is inclusive: a delta of exactly `tolerance` passes, and one channel beyond it
    // fails the whole colour.
    if (std::abs(d) > tolerance) {
      return ::testing::AssertionFailure()
             << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
             << ") want (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
             << int(expected.a) << ") within " << tolerance;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace cocos2d
