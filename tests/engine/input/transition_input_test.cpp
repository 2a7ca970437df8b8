// Touch and key events arriving while scenes fade into each other are
// dropped; a touch that began before the switch is cancelled, not left down.
#include <gtest/gtest.h>

#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "recording_delegates.h"
#include "transitions/CCTransitionScene.h"

using namespace cocos2d;
using input_test::Log;

namespace {

class LoggingLayer : public CCLayer {
 public:
  static LoggingLayer* create(std::string name, Log* log) {
    auto* layer = new LoggingLayer();
    layer->init();
    layer->m_name = std::move(name);
    layer->m_log = log;
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    layer->autorelease();
    return layer;
  }
  void ccTouchesBegan(CCSet*, CCEvent*) override { m_log->push_back(m_name + ":began"); }
  void ccTouchesEnded(CCSet*, CCEvent*) override { m_log->push_back(m_name + ":ended"); }
  void ccTouchesCancelled(CCSet*, CCEvent*) override { m_log->push_back(m_name + ":cancelled"); }
  void keyBackClicked() override { m_log->push_back(m_name + ":back"); }

 private:
  std::string m_name;
  Log* m_log = nullptr;
};

void pointer(CCEGLView* view, PointerEventType type) {
  PointerEventArgs args;
  args.pointerId = 0;
  args.x = 10;
  args.y = 10;
  view->QueuePointerEvent(type, args);
}

TEST(TransitionInput, EventsDuringAFadeAreDropped) {
  PixelHarness harness(64, 64);
  ASSERT_TRUE(harness.ok()) << harness.error();
  Log log;
  harness.scene()->addChild(LoggingLayer::create("old", &log));
  harness.drawFrame();

  pointer(harness.view(), PointerEventType::Pressed);
  harness.drawFrame();
  ASSERT_EQ(log, (Log{"old:began"}));

  CCScene* next = CCScene::create();
  next->addChild(LoggingLayer::create("new", &log));
  harness.director()->replaceScene(CCTransitionFade::create(0.2f, next));
  harness.drawFrame(0.05);  // the fade starts
  log.clear();

  pointer(harness.view(), PointerEventType::Released);
  harness.view()->QueueEvent(std::make_shared<KeyboardEvent>(Cocos2dKeyEvent::Back));
  pointer(harness.view(), PointerEventType::Pressed);
  harness.drawFrame(0.05);
  // Only the cancel of the touch already down (standard delegates, the
  // incoming scene's included, all see it); no press, release or key.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "old:cancelled");
  for (const std::string& entry : log) EXPECT_NE(entry.find(":cancelled"), std::string::npos) << entry;

  for (int i = 0; i < 6; ++i) harness.drawFrame(0.05);
  ASSERT_NE(harness.director()->getRunningScene()->getNodeType(), kCCNodeTypeTransitionScene);
  log.clear();
  harness.view()->QueueEvent(std::make_shared<KeyboardEvent>(Cocos2dKeyEvent::Back));
  pointer(harness.view(), PointerEventType::Pressed);
  pointer(harness.view(), PointerEventType::Released);
  harness.drawFrame();
  EXPECT_EQ(log, (Log{"new:back", "new:began", "new:ended"}));
}

}  // namespace
