#pragma once
// Test support for the STAGE tab: the tab over the real stage list, with the
// daily challenge's values and a fake rewarded-video service under control,
// scripted touches, and everything it changes put back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameState.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveStore.h"
#include "gameplay/ChallengeEngine.h"
#include "menu_support.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MenuSceneCache.h"
#include "winrt/WindowsTools.h"
#include "world/StageInfo.h"

namespace menu_test {

class StageTabTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    engine = ChallengeEngine::getInstance();
    // No day change in the middle of a test; the test sets the values.
    engine->dayCheckEnabled = false;
    setChallengeSlotSource([] { return 4; });
    saved = {challengeFreeAttempts, challengeReward, challengeGoal, challengeVideoOffer ? 1 : 0, adsWatchedToday,
             videosWatchedSinceStart, adsPerDay, adsPerSession, adsAllowed};
    savedCompleted = engine->completed;
    savedServerTime = engine->serverTimeKnown;
    for (const auto& stage : stageInfoList) savedConsumed.push_back(stage->chestConsumed);
    challengeFreeAttempts = 5;
    challengeReward = 150;
    challengeGoal = 4500;
    challengeVideoOffer = true;
    adsWatchedToday = 0;
    videosWatchedSinceStart = 0;
    adsPerDay = 20;
    adsPerSession = 8;
    adsAllowed = 1;
    videoRewardReady = false;
    engine->completed = false;
    engine->completedThisRun = false;
    engine->serverTimeKnown = true;
    videoAvailable = true;
    videosPlayed.clear();
    WindowsTools::getInstance()->setVideoSource(
        {[this] { return videoAvailable; }, [this](int purpose, bool gems) { videosPlayed.push_back({purpose, gems}); }});
  }

  void TearDown() override {
    if (!IsSkipped()) {
      WindowsTools::getInstance()->setVideoSource({});
      challengeFreeAttempts = saved[0];
      challengeReward = saved[1];
      challengeGoal = saved[2];
      challengeVideoOffer = saved[3] != 0;
      adsWatchedToday = saved[4];
      videosWatchedSinceStart = saved[5];
      adsPerDay = saved[6];
      adsPerSession = saved[7];
      adsAllowed = saved[8];
      videoRewardReady = false;
      engine->completed = savedCompleted;
      engine->serverTimeKnown = savedServerTime;
      engine->completedThisRun = false;
      engine->dayCheckEnabled = true;
      for (std::size_t i = 0; i < savedConsumed.size() && i < stageInfoList.size(); ++i) {
        stageInfoList[i]->chestConsumed = savedConsumed[i];
        stageInfoList[i]->save();
      }
    }
    CatalogueMenuTest::TearDown();
  }

  // A fresh tab in the harness's scene, settled on `stage`.
  MainMenuSelectStageLayer* tabOn(int stage) {
    selectedStageIndex = stage;
    layer = MainMenuSelectStageLayer::create();
    if (!layer) return nullptr;
    harness->scene()->addChild(layer);
    for (int i = 0; i < 40; ++i) frame();
    return layer;
  }
  // The kept tab shown as the menus show it.
  MainMenuSelectStageLayer* shownTab(int stage) {
    selectedStageIndex = stage;
    harness->director()->replaceScene(MainMenuSelectStageLayer::scene(0));
    for (int i = 0; i < 20; ++i) frame();
    layer = dynamic_cast<MainMenuSelectStageLayer*>(cachedTabLayer(kScreenStageTab));
    return layer;
  }
  // One tick of the tab with a frame time of our own.
  void tick(float dt) { layer->updateStageTab(dt); }

  static int firstLockedStage() {
    for (std::size_t i = 1; i < stageInfoList.size(); ++i)
      if (!stageInfoList[i]->unlocked) return static_cast<int>(i);
    return -1;
  }
  static float centreX() { return cocos2d::CCDirector::sharedDirector()->getWinSize().width / 2; }

  // Touches in window points (origin bottom left).
  static cocos2d::CCTouch* touchAt(int id, const cocos2d::CCPoint& at) {
    auto* touch = new cocos2d::CCTouch();
    touch->autorelease();
    touch->setTouchInfo(id, at.x, cocos2d::CCDirector::sharedDirector()->getWinSize().height - at.y);
    return touch;
  }
  void send(int phase, cocos2d::CCTouch* touch) {
    cocos2d::CCSet set;
    set.addObject(touch);
    if (phase == 0) layer->ccTouchesBegan(&set, nullptr);
    if (phase == 1) layer->ccTouchesMoved(&set, nullptr);
    if (phase == 2) layer->ccTouchesEnded(&set, nullptr);
  }
  void tap(const cocos2d::CCPoint& at) {
    cocos2d::CCTouch* touch = touchAt(7, at);
    send(0, touch);
    send(2, touch);
  }
  // A drag from `from` by `dx` points in `steps` moves, the carousel moving
  // `dt` after each.
  void drag(const cocos2d::CCPoint& from, float dx, int steps, float dt, bool release = true) {
    cocos2d::CCTouch* touch = touchAt(7, from);
    send(0, touch);
    const float height = cocos2d::CCDirector::sharedDirector()->getWinSize().height;
    for (int i = 1; i <= steps; ++i) {
      touch->setTouchInfo(7, from.x + dx * i / steps, height - from.y);
      send(1, touch);
      layer->updateCarousel(dt);
      layer->placeEntries();
    }
    if (release) send(2, touch);
  }

  int purchaseSounds() const {
    int count = 0;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == "audio/purchase.ogg") ++count;
    return count;
  }

  struct Played {
    int purpose;
    bool gems;
  };
  ChallengeEngine* engine = nullptr;
  MainMenuSelectStageLayer* layer = nullptr;
  bool videoAvailable = true;
  std::vector<Played> videosPlayed;
  std::vector<int> saved;
  bool savedCompleted = false;
  bool savedServerTime = false;
  std::vector<bool> savedConsumed;
};

}  // namespace menu_test
