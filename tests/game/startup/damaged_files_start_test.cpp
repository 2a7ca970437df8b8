// The game starts on damaged files of the garage and the daily challenge:
// a broken slot index, a car file that holds no car and is the selected
// custom car, the workbench's unsaved car, and a challenge record whose
// goal, reward and slot no day could have. The start reaches the vehicle
// tab; the damaged files are kept aside, every car is listed, and the
// challenge has a goal and a reward it can pay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/GameState.h"
#include "garage/GarageCarDef.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"
#include "gameplay/ChallengeEngine.h"
#include "menus/GarageQueries.h"
#include "platform/Clock.h"
#include "startup_support.h"
#include "support/CCUserDefault.h"

namespace {

namespace fs = std::filesystem;
using startup_test::StartupTest;

const std::string kCar = "{\"chassis\":{\"lib\":1,\"type\":0}}\n";
const std::string kWorkbenchCar = "{\"chassis\":{\"AWD\":2,\"lib\":1,\"type\":0}}\n";
const std::string kDamagedIndex = "{\"garage_car\":[{\"key\":\"GARAGE_CAR_2\"";
const std::string kDamagedCar = "{\"chassis\":{\"lib\":";

void putFile(const std::string& name, const std::string& bytes) {
  std::ofstream(makeWritablePath(name), std::ios::binary) << bytes;
}

std::string wholeFile(const std::string& name) {
  std::ifstream in(makeWritablePath(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DamagedFilesStartTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    if (IsSkipped()) return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(makeWritablePath(""), error)) {
      const std::string name = entry.path().filename().string();
      if (isGarageFileName(name)) fs::remove(entry.path(), error);
    }
    delete ChallengeEngine::instance;
  }
  void TearDown() override {
    delete ChallengeEngine::instance;
    StartupTest::TearDown();
  }
  // Frames until the vehicle tab runs.
  void runToVehicleTab() {
    AssetLoader::setClock([this] {
      clock.advance(0.002);
      return clock.now;
    });
    for (int frames = 0; frames < 2000 && harness->director()->getRunningScene() != MainMenuSelectCarLayer::scene();
         ++frames)
      harness->drawFrame(1.0 / 60.0);
  }
  platform::ScopedManualClock wallClock{1775822400000};  // 2026-04-10 12:00 UTC
};

TEST_F(DamagedFilesStartTest, TheGameStartsAndEveryCarIsKept) {
  putFile(kGarageIndexFile, kDamagedIndex);
  putFile("GARAGE_CAR_2", kCar);
  putFile("GARAGE_CAR_3", kDamagedCar);
  putFile("NEWCAR", kWorkbenchCar);
  setGarageCarSelection("GARAGE_CAR_3");
  // Today's record, as an edited store or a wild server once left it.
  cocos2d::CCUserDefault* store = cocos2d::CCUserDefault::sharedUserDefault();
  store->setIntegerForKey("chalprev", ChallengeEngine::localDayOfYear(1775822400));
  store->setIntegerForKey("chalgoal", 0);
  store->setIntegerForKey("chalrew", -20);
  store->setIntegerForKey("chalc", 99);
  store->flush();

  ASSERT_TRUE(app->applicationDidFinishLaunching());
  runToVehicleTab();
  EXPECT_EQ(harness->director()->getRunningScene(), MainMenuSelectCarLayer::scene());
  EXPECT_EQ(exitStatus, -1);

  // The damaged files are kept aside as they were.
  EXPECT_EQ(wholeFile("garage_car_key_file.bad"), kDamagedIndex);
  EXPECT_EQ(wholeFile("GARAGE_CAR_3.bad"), kDamagedCar);
  // Every car is listed, the workbench's under a number of its own.
  GarageCarStore slots;
  std::vector<std::string> listed;
  for (const GarageCarEntry& slot : slots.loadCarList())
    if (!slot.isEmpty()) listed.push_back(slot.key + "=" + wholeFile(slot.key));
  EXPECT_EQ(listed, (std::vector<std::string>{"GARAGE_CAR_2=" + kCar, "GARAGE_CAR_4=" + kWorkbenchCar}));
  EXPECT_FALSE(fs::exists(makeWritablePath("NEWCAR")));
  // The selected custom car is damaged: no custom car is offered, and
  // nothing was written in its name.
  EXPECT_FALSE(selectedGarageCarLoads());
  EXPECT_FALSE(fs::exists(makeWritablePath("GARAGE_CAR_3")));

  // The challenge record is mended: today's slot, a goal and a reward.
  EXPECT_GE(challengeSlot, 0);
  EXPECT_LT(challengeSlot, kChallengeSlots);
  EXPECT_GE(challengeGoal, kShortestChallengeGoal);
  EXPECT_GE(challengeReward, kSmallestChallengeReward);
  EXPECT_EQ(store->getIntegerForKey("chalrew", 0), challengeReward);
}

}  // namespace
