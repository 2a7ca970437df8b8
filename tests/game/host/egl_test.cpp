// The EGL object: the display fallback chain, every failure message and the
// back-buffer flag by device family.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeadlessHarness.h"
#include "platform/Error.h"
#include "platform/HostConfig.h"
#include "winrt/OpenGLES.h"

namespace {

using cocos2d::EglDisplayKind;
using cocos2d::OpenGLES;
using veltrax_test::EglFaults;
using veltrax_test::faultyEglCalls;

// A target with no X11 display set, so initialize() goes straight to the surfaceless platform.
cocos2d::EglTarget headless() {
  cocos2d::EglTarget target;
  target.headless = true;
  return target;
}

// Runs initialize() on a headless target and hands back the message of the PlatformError it
// throws, checking on the way that the code is Fail. The X11 display is filled in only when the
// faults ask for a fake one, which decides whether the X11 steps of the chain are tried at all.
std::string initializeError(const std::shared_ptr<EglFaults>& faults) {
  cocos2d::EglTarget target;
  target.headless = true;
  if (faults->fakeX11) target.x11Display = veltrax_test::fakeX11Display();
  OpenGLES egl(target, faultyEglCalls(faults));
  try {
    egl.initialize();
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.code(), platform::ErrorCode::Fail);
    return error.message();
  }
  // Reached only when initialize() raised nothing, so a caller that expects a message fails its
  // comparison.
  return "";
}

TEST(EglFallback, HeadlessUsesTheSurfacelessPlatform) {
  auto faults = std::make_shared<EglFaults>();
  OpenGLES egl(headless(), faultyEglCalls(faults));
  egl.initialize();
  EXPECT_EQ(egl.displayKind(), EglDisplayKind::Surfaceless);
  EXPECT_NE(egl.context, EGL_NO_CONTEXT);
  // Without an X11 display the two X11 kinds are skipped, not tried and failed, hence a single
  // call.
  EXPECT_EQ(faults->initializeCalls.load(), 1);
}

// One path through the chain. With x11Works false both X11 attempts fail by themselves;
// failedInitializations adds failures that are used up from the first attempt on.
struct ChainCase {
  const char* name;
  bool x11Works;
  int failedInitializations;
  EglDisplayKind expected;  // None: "Failed to initialize EGL"
  int attempts;
};

class EglChainTest : public testing::TestWithParam<ChainCase> {};

TEST_P(EglChainTest, TriesHardwareThenSoftwareThenSurfaceless) {
  const ChainCase& c = GetParam();
  auto faults = std::make_shared<EglFaults>();
  faults->fakeX11 = true;
  faults->x11Works = c.x11Works;
  faults->failInitializations = c.failedInitializations;
  if (c.expected == EglDisplayKind::None) {
    EXPECT_EQ(initializeError(faults), "Failed to initialize EGL");
  } else {
    cocos2d::EglTarget target;
    target.headless = true;
    target.x11Display = veltrax_test::fakeX11Display();
    OpenGLES egl(target, faultyEglCalls(faults));
    // A fake X11 display cannot make contexts; only the kind matters here.
    try {
      egl.initialize();
    } catch (const platform::PlatformError&) {
    }
    // The kind is read after a possible throw: it has to stay at the display that initialized even
    // when a later step, such as making the context, fails.
    EXPECT_EQ(egl.displayKind(), c.expected);
  }
  // The count shows that the chain stops at the first display that initializes and does not go on
  // when a later step fails.
  EXPECT_EQ(faults->initializeCalls.load(), c.attempts);
}

// In "software" the one injected failure uses up the hardware attempt, so the second call
// succeeds. In "surfaceless" nothing is injected, but both X11 attempts fail and the third call
// succeeds. In "none" the third fails too, and no fourth is made.
INSTANTIATE_TEST_SUITE_P(
    Chain, EglChainTest,
    testing::Values(ChainCase{"hardware", true, 0, EglDisplayKind::X11, 1},
                    ChainCase{"software", true, 1, EglDisplayKind::X11Software, 2},
                    ChainCase{"surfaceless", false, 0, EglDisplayKind::Surfaceless, 3},
                    ChainCase{"none", false, 3, EglDisplayKind::None, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case breaks one step of initialize(). A single failed initialization is enough for the
// error here, as no X11 display stands before the surfaceless one.
TEST(EglFailures, EachStepHasItsMessage) {
  struct Case {
    const char* message;
    void (*arrange)(EglFaults&);
  };
  const Case cases[] = {
      {"Failed to get function eglGetPlatformDisplayEXT", [](EglFaults& f) { f.noPlatformDisplayFunction = true; }},
      {"Failed to get EGL display", [](EglFaults& f) { f.failDisplayRequests = 1; }},
      {"Failed to initialize EGL", [](EglFaults& f) { f.failInitializations = 1; }},
      {"Failed to choose first EGLConfig", [](EglFaults& f) { f.failChooseConfig = 1; }},
      {"Failed to create EGL context", [](EglFaults& f) { f.failCreateContext = 1; }},
  };
  for (const Case& c : cases) {
    auto faults = std::make_shared<EglFaults>();
    c.arrange(*faults);
    EXPECT_EQ(initializeError(faults), c.message);
  }
}

TEST(EglFailures, SurfaceAndMakeCurrent) {
  auto faults = std::make_shared<EglFaults>();
  OpenGLES egl(headless(), faultyEglCalls(faults));
  egl.initialize();

  try {
    egl.createSurface(nullptr, std::nullopt);
    ADD_FAILURE() << "no panel must raise";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.code(), platform::ErrorCode::InvalidArgument);
    EXPECT_EQ(error.message(), "SwapChainPanel parameter is invalid");
  }

  const cocos2d::RenderPanel panel{0, 64, 32};
  // The fault is a count that the refused call uses up, so the same call further down succeeds
  // without a reset. failMakeCurrent works the same way.
  faults->failCreateSurface = 1;
  try {
    egl.createSurface(&panel, std::nullopt);
    ADD_FAILURE() << "a refused surface must raise";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.message(), "Failed to create EGL surface");
  }

  EGLSurface surface = egl.createSurface(&panel, std::nullopt);
  faults->failMakeCurrent = 1;
  try {
    egl.makeCurrent(surface);
    ADD_FAILURE() << "a refused make-current must raise";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.message(), "Failed to make EGLSurface current");
  }
  EXPECT_NO_THROW(egl.makeCurrent(surface));
  EGLint width = 0;
  eglQuerySurface(egl.display, surface, EGL_WIDTH, &width);
  // With no render size given, the surface takes the panel's own width.
  EXPECT_EQ(width, 64);
  // EGL puts off destroying a surface that is still current, so the context is released first.
  eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  egl.destroySurface(surface);
}

TEST(EglSurface, RenderSizeSizesThePbuffer) {
  OpenGLES egl(headless(), cocos2d::EglCalls::system());
  egl.initialize();
  const cocos2d::RenderPanel panel{0, 64, 32};
  // The explicit render size wins over the panel's 64x32.
  EGLSurface surface = egl.createSurface(&panel, cocos2d::CCSize(96, 48));
  EGLint width = 0;
  EGLint height = 0;
  eglQuerySurface(egl.display, surface, EGL_WIDTH, &width);
  eglQuerySurface(egl.display, surface, EGL_HEIGHT, &height);
  EXPECT_EQ(width, 96);
  EXPECT_EQ(height, 48);
  egl.destroySurface(surface);
}

// After reset() both handles must be valid again without another initialize(); cleanup() then puts
// both back to EGL's null values.
TEST(EglReset, ReplacesTheContext) {
  OpenGLES egl(headless(), cocos2d::EglCalls::system());
  egl.initialize();
  egl.reset();
  EXPECT_NE(egl.display, EGL_NO_DISPLAY);
  EXPECT_NE(egl.context, EGL_NO_CONTEXT);
  egl.cleanup();
  EXPECT_EQ(egl.display, EGL_NO_DISPLAY);
  EXPECT_EQ(egl.context, EGL_NO_CONTEXT);
}

struct FamilyCase {
  const char* family;
  EGLint renderToBackBuffer;
};

class BackBufferTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(BackBufferTest, RefusedOnlyOnTheConsole) {
  // Set before the OpenGLES object exists and, being declared first, restored only after it is
  // gone.
  platform::ScopedHostValue family("device_family", std::string(GetParam().family));
  OpenGLES egl(headless(), cocos2d::EglCalls::system());
  egl.initialize();
  EXPECT_EQ(egl.renderToBackBuffer, GetParam().renderToBackBuffer);
}

// The match is exact and case-sensitive: "windows.xbox" counts as any other family and keeps the
// flag at 1. The cases are named by index because gtest allows no dots in test names.
INSTANTIATE_TEST_SUITE_P(Families, BackBufferTest,
                         testing::Values(FamilyCase{"Windows.Desktop", 1}, FamilyCase{"Windows.Mobile", 1},
                                         FamilyCase{"Windows.Xbox", 0}, FamilyCase{"windows.xbox", 1},
                                         FamilyCase{"Linux", 1}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
