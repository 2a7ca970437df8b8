// Events queued on the view from another thread reach layers at the frame's
// input step: pointer positions mapped to design points, the back key to
// every keypad-enabled layer of the running scene in registration order.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "input/InputRouter.h"
#include "recording_delegates.h"

using namespace cocos2d;
using input_test::Log;

namespace {

// A layer that logs its touches (with their location) and the back key.
class InputLayer : public CCLayer {
 public:
  // Follows the cocos2d create pattern: the new layer starts with one reference, which
  // autorelease() hands to the pool. Unless a parent retains the layer, or a caller does, it dies
  // when the pool drains. The log must outlive the layer, since only its address is kept.
  static InputLayer* create(std::string name, Log* log) {
    auto* layer = new InputLayer();
    layer->init();
    layer->m_name = std::move(name);
    layer->m_log = log;
    layer->autorelease();
    return layer;
  }
  // Runs after the ":back" entry is written, so a handler that changes the scene cannot lose the
  // layer's own entry. An empty function is skipped.
  std::function<void()> onBack;
  CCPoint lastLocation;
  CCPoint lastLocationInView;

  void ccTouchesBegan(CCSet* touches, CCEvent*) override { record("began", touches); }
  void ccTouchesMoved(CCSet* touches, CCEvent*) override { record("moved", touches); }
  void ccTouchesEnded(CCSet* touches, CCEvent*) override { record("ended", touches); }
  void ccTouchesCancelled(CCSet* touches, CCEvent*) override { record("cancelled", touches); }
  void keyBackClicked() override {
    m_log->push_back(m_name + ":back");
    if (onBack) onBack();
  }

 private:
  // Logs one touch from the set, taken with anyObject(), so a set holding several would still
  // yield one entry. Pointer 0 going down on "layer" gives "layer:began#0". Both locations are
  // overwritten by every call, so a test sees those of the last one.
  void record(const std::string& what, CCSet* touches) {
    auto* touch = static_cast<CCTouch*>(touches->anyObject());
    lastLocation = touch->getLocation();
    lastLocationInView = touch->getLocationInView();
    m_log->push_back(m_name + ":" + what + "#" + std::to_string(touch->getID()));
  }
  std::string m_name;
  Log* m_log = nullptr;
};

// Coordinates are window pixels with y growing downwards. They are turned into design points on
// the way to the layer.
void queuePointer(CCEGLView* view, PointerEventType type, int id, float x, float y) {
  PointerEventArgs args;
  args.pointerId = id;
  args.x = x;
  args.y = y;
  view->QueuePointerEvent(type, args);
}

TEST(QueuedInput, PointerEventsFromAnotherThreadReachTouchLayersInOrder) {
  PixelHarness harness(200, 100);
  ASSERT_TRUE(harness.ok()) << harness.error();
  Log log;
  InputLayer* layer = InputLayer::create("layer", &log);
  layer->setTouchEnabled(true);
  harness.scene()->addChild(layer);
  // The first frame gets the scene running, so the layer is registered for touches before any
  // event is queued.
  harness.drawFrame();

  std::thread producer([view = harness.view()] {
    queuePointer(view, PointerEventType::Pressed, 0, 10, 20);
    queuePointer(view, PointerEventType::Moved, 0, 30, 25);
    queuePointer(view, PointerEventType::Pressed, 1, 50, 50);
    queuePointer(view, PointerEventType::Released, 0, 40, 30);
    queuePointer(view, PointerEventType::Moved, 3, 1, 1);  // never pressed: ignored
    view->QueueEvent(std::make_shared<KeyboardEvent>(Cocos2dKeyEvent::Back));
  });
  // Joining here makes sure all six events are queued before the log is checked and before the
  // next frame consumes them.
  producer.join();
  EXPECT_TRUE(log.empty()) << "nothing is dispatched outside the frame";

  harness.drawFrame();
  // Pointer 3 leaves no entry because it moved without a press. The Back event leaves none either,
  // as this layer never enabled its keypad.
  EXPECT_EQ(log, (Log{"layer:began#0", "layer:moved#0", "layer:began#1", "layer:ended#0"}));
  EXPECT_EQ(layer->lastLocationInView, CCPoint(40, 30));
  // The release at (40, 30) counts y from the top of a view 100 high, so from the bottom it is 100
  // - 30 = 70.
  EXPECT_EQ(layer->lastLocation, CCPoint(40, 70)) << "bottom-left origin";
}

TEST(QueuedInput, WindowPixelsMapThroughTheShowAllViewport) {
  PixelHarness harness(64, 64);
  ASSERT_TRUE(harness.ok()) << harness.error();
  CCEGLView* view = harness.view();
  view->setDesignResolutionSize(640, 480, kResolutionShowAll);
  view->UpdateForWindowSizeChange(1000, 400);  // wider than 16:9: bars left and right
  // Read after the resize, so the expectations below follow the resolution the view settled on and
  // not the 640x480 asked for.
  const CCSize design = view->getDesignResolutionSize();
  const CCRect viewport = view->getViewPortRect();
  ASSERT_GT(viewport.origin.x, 1.0f);

  // The viewport's left edge is design x 0, although it lies more than a pixel inside the window.
  const CCPoint topLeft = InputRouter::windowToView(*view, viewport.origin.x, 0);
  EXPECT_NEAR(topLeft.x, 0, 1e-3);
  EXPECT_NEAR(topLeft.y, 0, 1e-3);
  // (500, 200) is half of the 1000x400 window. The bars are symmetrical, so it must land on the
  // middle of the design area.
  const CCPoint centre = InputRouter::windowToView(*view, 500, 200);
  EXPECT_NEAR(centre.x, design.width / 2, 1e-3);
  EXPECT_NEAR(centre.y, design.height / 2, 1e-3);
  // Window x 0 lies left of the viewport, so it maps to a negative x with no clamping. The
  // viewport fills the window's height, so y 400 maps to the full design height.
  const CCPoint inBar = InputRouter::windowToView(*view, 0, 400);
  EXPECT_LT(inBar.x, 0) << "bar positions are delivered as they are";
  EXPECT_NEAR(inBar.y, design.height, 1e-3);
}

TEST(QueuedInput, BackKeyReachesEveryEnabledLayerOfTheRunningSceneInOrder) {
  PixelHarness harness(64, 64);
  ASSERT_TRUE(harness.ok()) << harness.error();
  Log log;
  InputLayer* screen = InputLayer::create("screen", &log);
  InputLayer* popup = InputLayer::create("popup", &log);
  InputLayer* quiet = InputLayer::create("quiet", &log);
  InputLayer* offstage = InputLayer::create("offstage", &log);
  screen->setKeypadEnabled(true);
  harness.scene()->addChild(screen);
  harness.scene()->addChild(quiet);
  harness.scene()->addChild(popup);
  // quiet was added before popup but never enables its keypad, so it must not show up in the log.
  popup->setKeypadEnabled(true);  // enabled while running: registers after screen
  offstage->setKeypadEnabled(true);  // never added to the running scene
  harness.drawFrame();

  harness.view()->QueueEvent(std::make_shared<KeyboardEvent>(Cocos2dKeyEvent::Back));
  harness.drawFrame();
  EXPECT_EQ(log, (Log{"screen:back", "popup:back"}));

  // The screen's handler closes the popup before the popup's turn.
  log.clear();
  // Removing popup takes it out of the dispatch already under way, so it gets no call even though
  // it was registered when the key arrived. The test holds no reference to popup, so the pointer
  // must not be used after this handler has run.
  screen->onBack = [&] { popup->removeFromParentAndCleanup(true); };
  harness.view()->QueueEvent(std::make_shared<KeyboardEvent>(Cocos2dKeyEvent::Back));
  harness.drawFrame();
  EXPECT_EQ(log, (Log{"screen:back"}));

  log.clear();
  // Cleared so that no later key can run the handler again on the removed popup.
  screen->onBack = nullptr;
  screen->setKeypadEnabled(false);
  harness.view()->QueueEvent(std::make_shared<KeyboardEvent>(Cocos2dKeyEvent::Back));
  harness.drawFrame();
  EXPECT_TRUE(log.empty());
}

TEST(QueuedInput, LayerTouchRegistrationFollowsTheLifecycle) {
  PixelHarness harness(64, 64);
  ASSERT_TRUE(harness.ok()) << harness.error();
  harness.drawFrame();  // the scene starts running
  CCTouchDispatcher* touches = harness.director()->getTouchDispatcher();
  Log log;
  InputLayer* layer = InputLayer::create("layer", &log);
  // Before the layer enters a running scene this only records the wish; the dispatcher learns of
  // the layer when addChild() makes it enter.
  layer->setTouchEnabled(true);
  EXPECT_FALSE(touches->isRegistered(layer)) << "registers on enter";
  harness.scene()->addChild(layer);
  EXPECT_TRUE(touches->isRegistered(layer));
  EXPECT_FALSE(touches->isTargeted(layer)) << "a standard delegate by default";
  // Priority and mode are changed while the layer is registered, and the dispatcher must show each
  // change at once, without the layer leaving the scene.
  layer->setTouchPriority(7);
  EXPECT_EQ(touches->priorityOf(layer), 7);
  layer->setTouchMode(kCCTouchesOneByOne);
  EXPECT_TRUE(touches->isTargeted(layer));
  layer->setTouchEnabled(false);
  EXPECT_FALSE(touches->isRegistered(layer));
  layer->setTouchEnabled(true);
  // Keeps the layer alive past its removal, so the pointer can still be passed to isRegistered().
  // The release() at the end balances it.
  layer->retain();
  layer->removeFromParentAndCleanup(true);
  EXPECT_FALSE(touches->isRegistered(layer)) << "leaves on exit";
  layer->release();
}

}  // namespace
