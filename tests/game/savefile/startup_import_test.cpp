// The game's real start-up merges the save file into an emptied store while
// the loading screen runs, and a save asked for during loading waits for it.
#include <gtest/gtest.h>

#include <string>

#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "platform/Files.h"
#include "platform/SaveCodec.h"
#include "startup/startup_support.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

using startup_test::StartupTest;

constexpr const char* kStoredProgress =
    R"({"adfree":false,"cars":{"bike":{"bike_engine":5,"bike_engineH":6,"unlocked":true}},"nitro":4,)"
    R"("purchaseadfree":false,"stages":{"desert":{"highscore":{"bike":777},"highscore_best":777,"level":3,)"
    R"("unlocked":true}}})"
    "\n";

class StartupImportTest : public StartupTest {
 protected:
  void runToVehicleTab() {
    AssetLoader::setClock([this] {
      clock.advance(0.002);
      return clock.now;
    });
    for (int frames = 0; frames < 2000; ++frames) {
      if (harness->director()->getRunningScene() == MainMenuSelectCarLayer::scene()) break;
      harness->drawFrame(1.0 / 60.0);
    }
  }
};

TEST_F(StartupImportTest, StartUpMergesTheFileIntoAnEmptiedStore) {
  const auto folder = SaveFile::filePath().parent_path();
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(SaveFile::writeDocument(kStoredProgress));

  ASSERT_TRUE(app->applicationDidFinishLaunching());
  app->applicationDidEnterBackground();  // a save asked for while loading
  app->applicationWillEnterForeground();
  runToVehicleTab();
  ASSERT_TRUE(SaveFile::finishPendingWork(std::chrono::seconds(30)));

  StageInfo* desert = findStageInfo("desert");
  ASSERT_NE(desert, nullptr);
  EXPECT_TRUE(desert->unlocked);
  EXPECT_EQ(desert->level, 3);
  EXPECT_EQ(desert->bestDistance, 777);
  const int bike = CarCatalog::indexOfId("bike");
  ASSERT_GE(bike, 0);
  EXPECT_EQ(desert->getVehicleBest(bike), 777);
  const CarInfo& bikeInfo = carCatalog[static_cast<std::size_t>(bike)];
  EXPECT_TRUE(bikeInfo.unlocked);
  EXPECT_EQ(bikeInfo.upgrades[0].level, 5);
  EXPECT_EQ(bikeInfo.upgrades[0].highestLevel, 6);
  EXPECT_EQ(SaveStore::getInt("vtx1-nitro", 0), 4);
  EXPECT_TRUE(SaveStore::getBool("desert_unlocked", false));

  // The save from the background went out after the merge: the file still
  // holds everything it held.
  auto bytes = platform::readFile(SaveFile::filePath(), platform::kSaveDecodeCap);
  ASSERT_TRUE(bytes.ok());
  auto text = platform::defaultSaveCodec().decode(bytes.value(), platform::kSaveDecodeCap);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), SaveFile::exportJson());
  EXPECT_NE(text.value().find(R"("bike":{"bike_engine":5)"), std::string::npos);
}

}  // namespace
