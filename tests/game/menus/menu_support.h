#pragma once
// Test support for the menus: a headless GL context over the build's
// resources, an application object, a bare menu screen, and the platform
// facts (device family, full-screen state, remote settings) as fakes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/AssetVariant.h"
#include "foundation/GameState.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "gameplay/GameController.h"
#include "garage/GarageMenuHooks.h"
#include "menus/MainMenuLayer.h"
#include "platform/HostConfig.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"
#include "winrt/WindowsTools.h"

namespace menu_test {

// A screen with nothing of its own: the shared nodes only.
class BareScreen : public MainMenuLayer {
 public:
  static BareScreen* create(bool showGems) {
    auto* screen = new BareScreen();
    if (!screen->initMenu(nullptr, showGems)) {
      delete screen;
      return nullptr;
    }
    screen->autorelease();
    return screen;
  }
  void keyBackClicked() override { ++backCount; }
  void activateSelection() override { ++activations; }
  void focusContentItem(int previous) override { focusCameFrom = previous; }
  // With recordTabs the tab actions are only recorded, else the base acts.
  void onStageTab(cocos2d::CCObject* sender) override { record(16, sender) || (MainMenuLayer::onStageTab(sender), 0); }
  void onVehicleTab(cocos2d::CCObject* sender) override { record(17, sender) || (MainMenuLayer::onVehicleTab(sender), 0); }
  void onUpgradeTab(cocos2d::CCObject* sender) override { record(18, sender) || (MainMenuLayer::onUpgradeTab(sender), 0); }
  void onStartRace(cocos2d::CCObject* sender) override { record(19, sender) || (MainMenuLayer::onStartRace(sender), 0); }
  bool record(int code, cocos2d::CCObject* sender) {
    if (recordTabs) tabActions.push_back({code, sender});
    return recordTabs;
  }
  void onShop(cocos2d::CCObject* sender) { tabActions.push_back({15, sender}); }

  bool recordTabs = false;
  int backCount = 0;
  int activations = 0;
  int focusCameFrom = -1;
  std::vector<std::pair<int, cocos2d::CCObject*>> tabActions;
};

class ScopedPool {
 public:
  ScopedPool() { cocos2d::CCPoolManager::sharedPoolManager()->push(); }
  ~ScopedPool() { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }
  ScopedPool(const ScopedPool&) = delete;
  ScopedPool& operator=(const ScopedPool&) = delete;
};

class MenuTest : public ::testing::Test {
 protected:
  // The window the test draws into.
  virtual std::pair<int, int> windowSize() const { return {800, 480}; }

  void SetUp() override {
    const auto [width, height] = windowSize();
    harness = std::make_unique<cocos2d::PixelHarness>(width, height);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedSound = soundEnabled;
    savedCoins = totalCoins;
    savedGems = totalGems;
    soundEnabled = true;
    keyboardPresent = false;
    overrideAssetRules(AssetRules{false, false});
    setFamily("Windows.Desktop");
    WindowsTools::getInstance()->setFullScreenControl({[this] { return fullScreen; }, [this] { fullScreen = !fullScreen; }});
    app = std::make_unique<AppDelegate>();
    app->remoteInt = [this](const std::string& key, int fallback) {
      auto found = remote.find(key);
      return found == remote.end() ? fallback : found->second;
    };
    // The garage's screens and answers, as start-up installs them.
    installGarageMenuHooks();
    pool = std::make_unique<ScopedPool>();
    harness->drawFrame();
    CocosDenshion::AudioTestSeam::startRecording();
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
  }

  void TearDown() override {
    CocosDenshion::AudioTestSeam::stopRecording();
    pool.reset();
    app.reset();
    WindowsTools::getInstance()->setFullScreenControl({});
    platform::removeHostValue("device_family");
    overrideAssetRules(std::nullopt);
    soundEnabled = savedSound;
    totalCoins = savedCoins;
    totalGems = savedGems;
    keyboardPresent = false;
    harness.reset();
  }

  static void setFamily(const char* family) { platform::setHostValue("device_family", std::string(family)); }

  BareScreen* screen(bool showGems = true) {
    BareScreen* made = BareScreen::create(showGems);
    harness->scene()->addChild(made);
    return made;
  }
  void frame(double dt = 1.0 / 60.0) { harness->drawFrame(dt); }

  static int clicks() {
    int count = 0;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == "audio/click.ogg") ++count;
    return count;
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<AppDelegate> app;
  std::unique_ptr<ScopedPool> pool;
  std::map<std::string, int> remote;
  bool fullScreen = false;
  bool savedSound = true;
  int savedCoins = 0;
  int savedGems = 0;
};

// Menus over the real vehicle catalogue and stage list, with the Jeep on
// CountrySide selected and both selections restored afterwards.
class CatalogueMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    CarCatalog::build();
    buildStageInfoList();
    // The challenge record answers for today's slot once start-up made the
    // challenge; here a day of slot 4, whose icon is the record's own.
    setChallengeSlotSource([] { return 4; });
    // Unlocks made by a test stay in that test: the next catalogue build
    // would save them for every later test.
    for (const CarInfo& car : carCatalog) savedVehicleUnlocks.push_back(car.unlocked);
    for (const auto& stage : stageInfoList) savedStageUnlocks.push_back(stage && stage->unlocked);
    // So are bundles bought and the shop's rotating offer, which decide
    // what later shop tests show.
    for (int bundle = 0; bundle < kBundleSlots; ++bundle) savedBundleCounts[bundle] = getBundlePurchaseCount(bundle);
    savedOffer = {offeredBundleIndex, offeredBundleSince};
    savedCar = selectedCarIndex;
    savedStage = selectedStageIndex;
    savedLastTab = lastMainMenuTab;
    selectedCarIndex = 1;
    selectedStageIndex = 1;
    lastMainMenuTab = kScreenVehicleTab;
    unlockPromptRequested = false;
    stageUnlockPromptRequested = false;
  }
  void TearDown() override {
    releaseMenuScenes();
    for (std::size_t i = 0; i < savedVehicleUnlocks.size() && i < carCatalog.size(); ++i) {
      carCatalog[i].unlocked = savedVehicleUnlocks[i];
      carCatalog[i].save();
    }
    for (std::size_t i = 0; i < savedStageUnlocks.size() && i < stageInfoList.size(); ++i) {
      if (!stageInfoList[i]) continue;
      stageInfoList[i]->unlocked = savedStageUnlocks[i];
      stageInfoList[i]->save();
    }
    for (int bundle = 0; bundle < kBundleSlots; ++bundle) {
      if (getBundlePurchaseCount(bundle) != savedBundleCounts[bundle])
        SaveStore::setInt(("bundle" + std::to_string(bundle)).c_str(), savedBundleCounts[bundle]);
    }
    std::tie(offeredBundleIndex, offeredBundleSince) = savedOffer;
    selectedCarIndex = savedCar;
    selectedStageIndex = savedStage;
    lastMainMenuTab = savedLastTab;
    MenuTest::TearDown();
  }

  static int firstLockedCar() {
    for (size_t i = 1; i < carCatalog.size(); ++i)
      if (!carCatalog[i].unlocked) return static_cast<int>(i);
    return -1;
  }
  // Frames until `done` holds, at most `limit`; false when it never did.
  template <typename Done>
  bool framesUntil(Done done, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  static constexpr int kBundleSlots = 64;
  int savedBundleCounts[kBundleSlots] = {};
  std::pair<int, std::int32_t> savedOffer;
  int savedCar = 0;
  int savedStage = 0;
  int savedLastTab = 0;
  std::vector<bool> savedVehicleUnlocks;
  std::vector<bool> savedStageUnlocks;
};

}  // namespace menu_test
