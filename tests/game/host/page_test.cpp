// The page and its frame loop, run headless: sizes, rebuilds, a lost device,
// visibility on the game thread, pointer and key routing.
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessHarness.h"
#include "RecordingAds.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "foundation/AppDelegate.h"
#include "foundation/HostBridge.h"
#include "input/InputEvents.h"
#include "platform/HostConfig.h"
#include "platform/Lifecycle.h"
#include "winrt/Cocos2dRenderer.h"
#include "winrt/HostInput.h"

namespace {

using veltrax_test::HeadlessHarness;

// Width and height are in pixels, not in scaled units: 960 at scale 1.5 gives a panel 640 wide.
HeadlessHarness::Options panel(int width, int height, double scale = 1.0) {
  HeadlessHarness::Options options;
  options.width = width;
  options.height = height;
  options.scale = scale;
  return options;
}

// The panel width expected for a surface 960 pixels wide, which is 960 divided by the scale.
struct ScaleCase {
  double scale;
  bool useRenderSize;
  float panelWidth;
};

class DisplayScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(DisplayScaleTest, RenderSizeOnlyAwayFromOneToOne) {
  // Declared ahead of the harness here and in the tests below, so it is destroyed after it.
  veltrax_test::RecordingAds ads;
  HeadlessHarness host(panel(960, 540, GetParam().scale));
  EXPECT_EQ(host.page().useRenderSize(), GetParam().useRenderSize);
  EXPECT_FLOAT_EQ(host.page().panelSize().width, GetParam().panelWidth);
  // At 1.0 the page uses no render size, so its value is checked only for the other scales.
  if (GetParam().useRenderSize) {
    EXPECT_FLOAT_EQ(host.page().renderSize().width, 960.0f);
  }
  EXPECT_FLOAT_EQ(host.app().displayScale, static_cast<float>(GetParam().scale));
  EXPECT_DOUBLE_EQ(hostDisplayScale(), GetParam().scale);
  // The renderer asked for below does not exist until a frame has run.
  ASSERT_TRUE(host.runFrames(1));
  // The engine's frame is the surface's pixel size either way.
  EXPECT_FLOAT_EQ(host.page().renderer()->view()->getFrameSize().width, 960.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, DisplayScaleTest,
                         testing::Values(ScaleCase{1.0, false, 960.0f}, ScaleCase{1.5, true, 640.0f},
                                         ScaleCase{2.0, true, 480.0f}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DisplayScale, FromDpiOrTheHostConfiguration) {
  EXPECT_DOUBLE_EQ(cocos2d::displayScaleFor(144.0), 1.5);
  EXPECT_DOUBLE_EQ(cocos2d::displayScaleFor(96.0), 1.0);
  EXPECT_DOUBLE_EQ(cocos2d::displayScaleFor(0.0), 1.0);
  platform::ScopedHostValue override("display_scale_percent", std::int64_t{125});
  // The configured percentage wins over the dpi: 125 gives 1.25 although 144 dpi alone would give
  // 1.5.
  EXPECT_DOUBLE_EQ(cocos2d::displayScaleFor(144.0), 1.25);
}

TEST(FrameLoop, StartsTheGameOnTheFirstFrameAndRunsDeterministically) {
  veltrax_test::RecordingAds ads;
  HeadlessHarness host(panel(480, 320));
  // Loading the page, which the harness does by default, is not enough to create the renderer; the
  // first frame does that.
  EXPECT_EQ(host.page().renderer(), nullptr);
  ASSERT_TRUE(host.runFrames(3));
  ASSERT_NE(host.page().renderer(), nullptr);
  EXPECT_NE(appDelegate, nullptr);
  EXPECT_EQ(host.page().framesRendered(), 3u);
  // Virtual clock: every frame is exactly one animation interval.
  EXPECT_DOUBLE_EQ(cocos2d::CCDirector::sharedDirector()->getDeltaTimeDouble(), 1.0 / 60.0);
}

TEST(FrameLoop, SecondLoadedMakesNoSecondSurfaceOrLoop) {
  veltrax_test::RecordingAds ads;
  HeadlessHarness host(panel(480, 320));
  ASSERT_TRUE(host.runFrames(1));
  // The harness has already loaded the page once, so this is the second time. Both counts below
  // must stay at one.
  host.loaded();
  ASSERT_TRUE(host.runFrames(1));
  EXPECT_EQ(host.page().surfacesCreated(), 1);
  EXPECT_EQ(host.page().loopRuns(), 1);
}

// Each resize starts the delay again. The first two are followed by only 10 frames each, short of
// the 20 needed, so neither causes a rebuild by itself and the three changes end in a single new
// surface.
TEST(FrameLoop, ResizesWithinTheDelayRebuildOnceAfterTheLast) {
  veltrax_test::RecordingAds ads;
  HeadlessHarness host(panel(600, 400, 1.5));
  ASSERT_TRUE(host.runFrames(2));
  host.resize(660, 420);
  ASSERT_TRUE(host.runFrames(10));
  host.resize(720, 450);
  ASSERT_TRUE(host.runFrames(10));
  host.resize(750, 480);
  // 0.33 s at 1/60 s a frame is 20 frames after the last change.
  ASSERT_TRUE(host.runFrames(19));
  EXPECT_EQ(host.page().surfacesCreated(), 1);
  // 19 + 3 = 22 frames after the last change, just past the delay, with a little room for the
  // exact frame on which it ends.
  ASSERT_TRUE(host.runFrames(3));
  EXPECT_EQ(host.page().surfacesCreated(), 2);
  // Longer than another whole delay, so a rebuild still pending from one of the earlier sizes
  // would show up here.
  ASSERT_TRUE(host.runFrames(30));
  EXPECT_EQ(host.page().surfacesCreated(), 2);
  int width = 0;
  int height = 0;
  host.readPixels(width, height);
  // The new surface has the last size in pixels, not the size divided by the 1.5 scale, which
  // would be 500 by 320.
  EXPECT_EQ(width, 750);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(host.page().renderer()->width, 750);
}

TEST(FrameLoop, OrientationReachesTheViewOnTheNextFrame) {
  veltrax_test::RecordingAds ads;
  HeadlessHarness host(panel(320, 240));
  ASSERT_TRUE(host.runFrames(1));
  host.setOrientation(4);
  ASSERT_TRUE(host.runFrames(1));
  EXPECT_EQ(host.page().renderer()->view()->getOrientation(), 4);
}

// The count includes the surface made at load, so 2 means rebuilt and 1 means kept.
struct InteractionCase {
  const char* family;
  int surfaces;
};

class InteractionModeTest : public testing::TestWithParam<InteractionCase> {};

TEST_P(InteractionModeTest, RebuildsTheSurfaceOnlyOnPhones) {
  veltrax_test::RecordingAds ads;
  // Set before the harness is built, so the page runs under this family from its start.
  platform::ScopedHostValue family("device_family", std::string(GetParam().family));
  HeadlessHarness host(panel(320, 240));
  ASSERT_TRUE(host.runFrames(1));
  host.setInteractionModeAndViewState(1, 1);
  ASSERT_TRUE(host.runFrames(25));
  EXPECT_EQ(host.page().surfacesCreated(), GetParam().surfaces);
  // The view state is taken over in every family, including those that keep their surface.
  EXPECT_EQ(host.page().viewState(), 1);
}

INSTANTIATE_TEST_SUITE_P(Families, InteractionModeTest,
                         testing::Values(InteractionCase{"Windows.Mobile", 2}, InteractionCase{"Windows.Desktop", 1},
                                         InteractionCase{"Windows.Xbox", 1}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FrameLoop, SwapFailureRecoversOnceKeepingTheGame) {
  veltrax_test::RecordingAds ads;
  HeadlessHarness host(panel(320, 240));
  ASSERT_TRUE(host.runFrames(2));
  // Taken after two frames, since there is no renderer before the first, and compared below to
  // show that the recovery keeps the same objects.
  cocos2d::Cocos2dRenderer* renderer = host.page().renderer();
  AppDelegate* delegate = appDelegate;
  const unsigned generation = cocos2d::CCDirector::sharedDirector()->getGLContextGeneration();

  host.faults().failSwaps = 1;
  // All three frames must still complete although one swap fails on the way. The loop then counts
  // two runs: the one that ended at the failure and the one after the recovery.
  ASSERT_TRUE(host.runFrames(3));
  EXPECT_EQ(host.page().recoveries(), 1);
  EXPECT_EQ(host.page().loopRuns(), 2);
  EXPECT_EQ(host.page().renderer(), renderer);
  EXPECT_EQ(appDelegate, delegate);
  // The first run after the recovery rebuilt the engine's GL objects.
  EXPECT_EQ(cocos2d::CCDirector::sharedDirector()->getGLContextGeneration(), generation + 1);
}

TEST(FrameLoop, MakeCurrentFailureLeavesTheLoopStoppedUntilRestarted) {
  veltrax_test::RecordingAds ads;
  HeadlessHarness::Options options = panel(320, 240);
  // Loading is held back so that the fault is in place before the loop first makes the context
  // current.
  options.load = false;
  HeadlessHarness host(options);
  host.faults().failMakeCurrent = 1;
  host.loaded();
  // The result is not checked, because no frame is expected; the two lines below look at the state
  // left behind.
  host.page().runFrames(1, std::chrono::seconds(5));
  EXPECT_EQ(host.page().framesRendered(), 0u);
  EXPECT_FALSE(host.page().isFrameLoopRunning());
  // Nothing restarts the loop by itself after this failure. The single fault is used up by now, so
  // the explicit restart gets through to a frame.
  host.page().startFrameLoop();
  ASSERT_TRUE(host.runFrames(1));
}

TEST(Visibility, BackgroundAndForegroundRunOnTheGameThreadBetweenFrames) {
  veltrax_test::RecordingAds ads;
  HeadlessHarness host(panel(320, 240));
  ASSERT_TRUE(host.runFrames(1));
  int suspended = 0;
  int resumed = 0;
  auto s = platform::suspending().add([&] { ++suspended; });
  auto r = platform::resuming().add([&] { ++resumed; });

  host.setVisible(false);
  EXPECT_FALSE(host.page().isFrameLoopRunning());
  // Counted as soon as setVisible returns, with no frame run in between, so the suspend handlers
  // have finished by then.
  EXPECT_EQ(suspended, 1);
  const unsigned frames = host.page().framesRendered();

  host.setVisible(true);
  EXPECT_EQ(resumed, 1);
  ASSERT_TRUE(host.runFrames(1));
  // Exactly one more than before hiding: neither the time hidden nor the resume itself adds a
  // frame.
  EXPECT_EQ(host.page().framesRendered(), frames + 1);
  EXPECT_EQ(host.page().loopRuns(), 2);
  // The handlers hold references to this test's counters, so one left registered would write to a
  // dead variable at a later suspend or resume.
  platform::suspending().remove(s);
  platform::resuming().remove(r);
}

TEST(Input, PointerBeforeTheGameIsDroppedAndAfterwardsDelivered) {
  veltrax_test::RecordingAds ads;
  HeadlessHarness::Options options = panel(320, 240);
  options.load = false;
  HeadlessHarness host(options);
  host.mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  // Lets the early press run its course before the game exists. Otherwise it could still arrive
  // after loading and the empty queue below would prove nothing.
  ASSERT_TRUE(host.page().flushInput());
  host.loaded();
  ASSERT_TRUE(host.runFrames(1));
  cocos2d::CCEGLView* view = host.page().renderer()->view();
  std::size_t queued = 0;
  host.page().runOnGameThread([&] { queued = view->takeQueuedEvents().size(); });
  EXPECT_EQ(queued, 0u);

  // Each event has its own position, one pixel further on both axes, so a swapped order or a
  // position taken from a neighbour shows in the checks.
  host.mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  host.wheel(11, 21, 3);
  host.mouse(SDL_MOUSEBUTTONUP, 12, 22);
  // The events must have been delivered before the queue is taken, or the count of three would
  // depend on timing.
  ASSERT_TRUE(host.page().flushInput());
  std::vector<std::shared_ptr<cocos2d::InputEvent>> events;
  host.page().runOnGameThread([&] { events = view->takeQueuedEvents(); });
  ASSERT_EQ(events.size(), 3u);
  auto* pressed = dynamic_cast<cocos2d::PointerEvent*>(events[0].get());
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->type(), cocos2d::PointerEventType::Pressed);
  EXPECT_FLOAT_EQ(pressed->x(), 10.0f);
  EXPECT_FLOAT_EQ(pressed->y(), 20.0f);
  // The wheel joins the pointer events in order, where the pointer is.
  auto* wheel = dynamic_cast<cocos2d::WheelEvent*>(events[1].get());
  ASSERT_NE(wheel, nullptr);
  EXPECT_FLOAT_EQ(wheel->x(), 11.0f);
  EXPECT_FLOAT_EQ(wheel->y(), 21.0f);
  EXPECT_FLOAT_EQ(wheel->notchesY(), 3.0f);
  EXPECT_EQ(dynamic_cast<cocos2d::PointerEvent*>(events[2].get())->type(), cocos2d::PointerEventType::Released);
}

TEST(Input, KeysAndFocusReachTheGameThreadBetweenFrames) {
  veltrax_test::RecordingAds ads;
  // The recorder is one instance for the whole process. Clearing it before the harness starts
  // drops what earlier tests recorded and lets the single initialize call be counted.
  HostInput::instance().clear();
  HeadlessHarness host(panel(320, 240));
  ASSERT_TRUE(host.runFrames(1));
  host.key(SDLK_RIGHT, true);
  host.padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  host.padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
  host.key(SDLK_VOLUMEUP, true);
  host.activate(cocos2d::kDeactivated);
  // Released while the window is deactivated. The release must still be recorded, or the key would
  // seem held after focus returns.
  host.key(SDLK_RIGHT, false);
  host.activate(cocos2d::kActivatedByPointer);
  EXPECT_TRUE(HostInput::instance().record().keys.empty()) << "nothing runs before the frame boundary";
  ASSERT_TRUE(host.runFrames(1));

  const HostInput::Record record = HostInput::instance().record();
  // In the order sent: right arrow down (39), pad up (38), left trigger (201), right arrow up. The
  // volume key leaves no entry, and the pad's inputs arrive as key codes like the keyboard's.
  const std::vector<HostKeyEvent> expected = {{39, true}, {38, true}, {201, true}, {39, false}};
  EXPECT_EQ(record.keys, expected);
  EXPECT_EQ(record.initializeCalls, 1);
  EXPECT_EQ(record.deactivations, 1);
  EXPECT_EQ(record.activations, 1);
  // Still held across the focus change: the navigation keys to mark again.
  EXPECT_TRUE(HostInput::instance().isKeyHeld(38));
  EXPECT_TRUE(HostInput::instance().isKeyHeld(201));
  // Its release came between the two focus changes, so it is no longer held, unlike the two pad
  // inputs that were never let go.
  EXPECT_FALSE(HostInput::instance().isKeyHeld(39));
}

}  // namespace
