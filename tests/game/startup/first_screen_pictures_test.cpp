// The record of the pictures the vehicle tab drew: what it accepts, how a
// damaged one is kept aside, and the loader using it: the vehicle tab's
// pictures are decoded ahead during the loader's last half second.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>

#include "foundation/DynamicFont.h"
#include "foundation/FirstScreenPictures.h"
#include "foundation/QZSprite.h"
#include "foundation/ShaderPrograms.h"
#include "foundation/TextureParking.h"
#include "platform/DataFolders.h"
#include "platform/Files.h"
#include "startup_support.h"
#include "textures/TextureDecodeAhead.h"

namespace {

using namespace cocos2d;
using startup_test::StartupTest;

constexpr const char* kHeader = "veltrax first-screen pictures 1\n";

std::filesystem::path recordFile() {
  return platform::dataFolder(platform::DataFolder::Local).value() / "first-screen-pictures.txt";
}

void writeRecord(const std::string& text) { std::ofstream(recordFile(), std::ios::binary) << text; }

TEST(FirstScreenPicturesText, RoundTripsResourceNames) {
  const std::vector<std::string> names = {"menu-bg.png", "fonts/gamefont_0.png", "car-icon-jeep_HD.png"};
  const auto decoded = first_screen_pictures::decode(first_screen_pictures::encode(names));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, names);
  EXPECT_EQ(first_screen_pictures::decode(kHeader), std::vector<std::string>{});
}

TEST(FirstScreenPicturesText, RefusesWhatIsNotARecord) {
  const std::string many = [] {
    std::string text = kHeader;
    for (size_t i = 0; i <= first_screen_pictures::kMostPictures; ++i) text += "p" + std::to_string(i) + ".png\n";
    return text;
  }();
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another first line", "veltrax first-screen pictures 2\nmenu-bg.png\n"},
      {"a last line without its end", std::string(kHeader) + "menu-bg.png"},
      {"a way out of the resources", std::string(kHeader) + "../secrets.png\n"},
      {"an absolute path", std::string(kHeader) + "/etc/passwd\n"},
      {"an empty name", std::string(kHeader) + "\n"},
      {"a space", std::string(kHeader) + "menu bg.png\n"},
      {"a NUL", std::string(kHeader) + std::string("menu\0bg.png\n", 12)},
      {"too many names", many},
      {"a name too long", std::string(kHeader) + std::string(201, 'a') + "\n"},
  };
  for (const auto& c : cases) EXPECT_FALSE(first_screen_pictures::decode(c.text)) << c.what;
  // Writing leaves out what reading would refuse.
  EXPECT_EQ(first_screen_pictures::encode({"ok.png", "../no.png", "no pe.png"}), std::string(kHeader) + "ok.png\n");
}

// The loading screen's record has the same rules under its own first line:
// neither record is taken for the other.
TEST(LoadingScreenPicturesText, RoundTripsUnderItsOwnFirstLineOnly) {
  const std::vector<std::string> names = {"menu-bg_HD.png", "game-logo_HD.png"};
  const std::string text = loading_screen_pictures::encode(names);
  EXPECT_EQ(text, "veltrax loading-screen pictures 1\nmenu-bg_HD.png\ngame-logo_HD.png\n");
  EXPECT_EQ(loading_screen_pictures::decode(text), names);
  EXPECT_FALSE(first_screen_pictures::decode(text));
  EXPECT_FALSE(loading_screen_pictures::decode(first_screen_pictures::encode(names)));
  EXPECT_FALSE(loading_screen_pictures::decode(loading_screen_pictures::encode({}) + "../out.png\n"));
}

class FirstScreenPicturesTest : public StartupTest {
 protected:
  void TearDown() override {
    std::filesystem::remove(recordFile());
    std::filesystem::remove(loadingRecordFile());
    StartupTest::TearDown();
  }
  static std::filesystem::path loadingRecordFile() {
    return platform::dataFolder(platform::DataFolder::Local).value() / "loading-screen-pictures.txt";
  }
};

TEST_F(FirstScreenPicturesTest, KeepsNamesInsideTheResourceFolder) {
  const std::string root = CCFileUtils::sharedFileUtils()->getResourceRoot();
  first_screen_pictures::save({root + "menu-bg.png", "/elsewhere/picture.png", root + "fonts/gamefont_0.png"});
  EXPECT_EQ(first_screen_pictures::load(), (std::vector<std::string>{"menu-bg.png", "fonts/gamefont_0.png"}));
}

TEST_F(FirstScreenPicturesTest, ADamagedRecordIsKeptAsideAndCountsAsNone) {
  writeRecord(std::string(kHeader) + "../../outside.png\n");
  EXPECT_TRUE(first_screen_pictures::load().empty());
  const auto kept = platform::keptAsideCopies(recordFile(), "damaged");
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream in(kept.front(), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            std::string(kHeader) + "../../outside.png\n")
      << "kept as it was";
  // The next record is written afresh.
  const std::string root = CCFileUtils::sharedFileUtils()->getResourceRoot();
  first_screen_pictures::save({root + "menu-bg.png"});
  EXPECT_EQ(first_screen_pictures::load(), std::vector<std::string>{"menu-bg.png"});
  for (const auto& copy : kept) std::filesystem::remove(copy);
}

// An unchanged record is not written again, but one whose file has gone
// since (the data folder cleared while the game runs) is.
TEST_F(FirstScreenPicturesTest, AnUnchangedRecordWhoseFileWentIsWrittenAgain) {
  const std::string root = CCFileUtils::sharedFileUtils()->getResourceRoot();
  first_screen_pictures::save({root + "menu-bg.png"});
  ASSERT_TRUE(std::filesystem::exists(recordFile()));
  std::filesystem::remove(recordFile());
  first_screen_pictures::save({root + "menu-bg.png"});
  EXPECT_EQ(first_screen_pictures::load(), std::vector<std::string>{"menu-bg.png"});
}

// When its wait ends the loader writes down the pictures its screen showed,
// its font's page included, once each (the next start decodes them while the
// window opens), not the ones its tasks parked.
TEST_F(FirstScreenPicturesTest, TheLoaderRecordsItsOwnScreensPictures) {
  std::filesystem::remove(loadingRecordFile());
  AssetLoader* loader = AssetLoader::create();
  loader->replaceOwnTasks({});
  harness->scene()->addChild(loader);
  for (int i = 0; i < 200 && !loader->finished; ++i) harness->drawFrame(1.0 / 60.0);
  ASSERT_TRUE(loader->finished);
  std::vector<std::string> recorded = loading_screen_pictures::load();
  const std::string root = CCFileUtils::sharedFileUtils()->getResourceRoot();
  std::vector<std::string> shown;
  for (QZSprite* sprite : {loader->background, loader->gameLogo, loader->makerLogo}) {
    ASSERT_NE(sprite, nullptr);
    shown.push_back(sprite->getTexture()->getSourceFile().substr(root.size()));
  }
  // Both labels draw from the one page of the bitmap font.
  ASSERT_TRUE(loader->loadingLabel && loader->loadingLabel->bitmapLabel);
  shown.push_back(loader->loadingLabel->bitmapLabel->getTexture()->getSourceFile().substr(root.size()));
  EXPECT_EQ(recorded, shown);
  EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                          [](const std::string& name) { return name.rfind("menu-bg", 0) == 0; }),
            1)
      << loading_screen_pictures::encode(recorded);
}

TEST_F(FirstScreenPicturesTest, TheLoaderRecordsTheVehicleTabAndDecodesItAheadNextTime) {
  // First start: nothing recorded; the vehicle tab's pictures are written
  // down once it has settled.
  std::filesystem::remove(recordFile());
  AssetLoader* loader = AssetLoader::create();
  loader->replaceOwnTasks({});
  harness->scene()->addChild(loader);
  for (int i = 0; i < 200 && harness->director()->getRunningScene() != MainMenuSelectCarLayer::scene(); ++i)
    harness->drawFrame(1.0 / 60.0);
  ASSERT_EQ(harness->director()->getRunningScene(), MainMenuSelectCarLayer::scene());
  for (int i = 0; i < TextureParking::kSettleFrames + 2; ++i) harness->drawFrame(1.0 / 60.0);
  const std::vector<std::string> recorded = first_screen_pictures::load();
  ASSERT_FALSE(recorded.empty());
  const std::string root = CCFileUtils::sharedFileUtils()->getResourceRoot();
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "tab-button-bg.png"), recorded.end())
      << first_screen_pictures::encode(recorded);

  // Second start: the wait after the last task decodes them ahead (the
  // vehicle tab parked what the loader's screen showed).
  CCDirector::sharedDirector()->replaceScene(CCScene::create());
  harness->drawFrame(1.0 / 60.0);
  CCTextureCache::sharedTextureCache()->parkTexturesUnusedSince(CCTexture2D::beginUsePeriod());
  AssetLoader* again = AssetLoader::create();
  // A few frames of loading, as at a real start: the loader's own screen
  // has settled before the wait begins.
  std::vector<int> ran;
  std::list<std::unique_ptr<LoadTask>> tasks;
  for (int i = 0; i < 6; ++i) tasks.push_back(std::make_unique<startup_test::TimedTask>(clock, 0.05, ran, i));
  again->replaceOwnTasks(std::move(tasks));
  CCScene* scene = CCScene::create();
  scene->addChild(again);
  CCDirector::sharedDirector()->replaceScene(scene);
  for (int i = 0; i < 20 && !again->holdStarted; ++i) harness->drawFrame(1.0 / 60.0);
  ASSERT_TRUE(again->holdStarted);
  TextureDecodeAhead* ahead = TextureDecodeAhead::existing();
  ASSERT_NE(ahead, nullptr);
  ahead->settle();
  EXPECT_GT(ahead->heldBytes(), 0u);
  EXPECT_FALSE(ahead->take(root + "tab-button-bg.png") == std::nullopt) << "the tab button was not decoded ahead";
}

}  // namespace
