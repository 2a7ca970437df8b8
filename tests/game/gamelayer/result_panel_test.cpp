// The result picture: the panel's lines and list for ordinary and challenge
// runs, the strict record line, the English-only "IN" line, the shared
// picture's lower list and store badge, writing "share.jpg" and what happens
// when it cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../vehicles/test_stage.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "gamelayer_support.h"
#include "gameplay/ShareResult.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "stage_record_support.h"

namespace {

using namespace cocos2d;
using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;
using gamelayer_test::ScopedStageRecord;

// Builds result panels and pictures from runs with hand-set counters, and reads them back as
// texts, positions and pixels. The panel tests go through contentsOf, which sorts a panel's
// children into lines, list rows and badges. The sharing tests press the share button on a
// finished run: the run is saved and the picture written at once, while the share or the error
// message waits in the UI dispatcher until the test drains it. Environment, handlers and language
// are process-wide, so what a test changes there is put back.
struct PanelText {
  std::string text;
  CCPoint position;
  float rotation;
};

// A font shows its text through a bitmap label or a system label. The bitmap one is asked first,
// and a font with neither gives an empty string.
std::string textOf(DynamicFont* font) {
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  if (font->systemLabel) return font->systemLabel->getString();
  return {};
}

// The panel's texts; the list rows are the ones anchored near their left end.
struct PanelContents {
  std::vector<PanelText> lines;
  std::vector<PanelText> rows;
  // Counts sprites whose x is exactly 390, the badge's place in the panel. Moving the badge means
  // changing that number in contentsOf too.
  int badges = 0;
};

// Looks at direct children only and keeps their order, which the tests rely on when they index
// lines and rows. A text whose horizontal anchor is below 0.2 is a list row, any other text is a
// line. A panel without children gives empty lists.
PanelContents contentsOf(CCNode* panel) {
  PanelContents contents;
  CCArray* children = panel->getChildren();
  if (!children) return contents;
  for (CCObject* object : children->data()) {
    if (auto* font = dynamic_cast<DynamicFont*>(object)) {
      PanelText text{textOf(font), font->getPosition(), font->getRotation()};
      (font->getAnchorPoint().x < 0.2f ? contents.rows : contents.lines).push_back(text);
    } else if (dynamic_cast<QZSprite*>(object) && static_cast<CCNode*>(object)->getPositionX() == 390.0f) {
      ++contents.badges;
    }
  }
  return contents;
}

// The stage is a member because the created layers are given its address, so it has to outlast the
// test body.
class ResultPanelTest : public GameLayerTest {
 protected:
  // Stage id 0 makes a challenge run and 1 an ordinary one. Each call changes the same stage
  // object, so a test that needs both kinds reads the first panel before asking for the second
  // run.
  CountingGameLayer* run(bool challenge) {
    stage.stageId = challenge ? 0 : 1;
    CountingGameLayer* created = CountingGameLayer::create(&car, &stage);
    created->distance = 1234;
    return created;
  }
  ScopedStageRecord stageRecord;
  vehicle_test::TestStage stage;
};

TEST_F(ResultPanelTest, AnOrdinaryRunListsEveryTrickItHad) {
  CountingGameLayer* ordinary = run(false);
  // The fraction is cut off, not rounded: 87.9 is listed as 87m.
  ordinary->longestJump = 87.9f;
  ordinary->airTimeCount = 3;
  ordinary->flipCount = 2;
  ordinary->backFlipCount = 1;
  ordinary->neckFlipCount = 4;
  const PanelContents panel = contentsOf(ordinary->createResultPanel(false));
  const std::vector<std::string> expected = {"0xBOOSTER",    "JUMP 87m",        "3xAIR TIME ",
                                             "2xFLIP ",      "1xBACK FLIP ",    "4xNECK FLIP "};
  // Stops here on a different row count, since the loop below indexes both lists together.
  ASSERT_EQ(panel.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(panel.rows[i].text, expected[i]);
    // Rows are 40 units apart from 290 down, so the sixth and last one stands at 290 - 200 = 90.
    EXPECT_FLOAT_EQ(panel.rows[i].position.y, 290.0f - 40.0f * static_cast<float>(i));
  }
  EXPECT_EQ(panel.badges, 0);
}

TEST_F(ResultPanelTest, NoTricksStillListTheBoosters) {
  const PanelContents panel = contentsOf(run(false)->createResultPanel(false));
  ASSERT_EQ(panel.rows.size(), 1u);
  // The booster row stays in the list even with a count of zero, unlike the trick rows.
  EXPECT_EQ(panel.rows[0].text, "0xBOOSTER");
}

TEST_F(ResultPanelTest, AChallengeListsOnlyBoostersAndLowersItsLines) {
  // A record above the run's 1234 brings in the third line, whose position is checked below.
  stageRecord.record->setBestDistance(5000);
  CountingGameLayer* challenge = run(true);
  // Flips and a jump are set so that their missing rows come from the challenge, not from a run
  // without tricks.
  challenge->flipCount = 3;
  challenge->longestJump = 40.0f;
  const PanelContents panel = contentsOf(challenge->createResultPanel(false));
  ASSERT_EQ(panel.rows.size(), 1u);
  EXPECT_EQ(panel.rows[0].text, "0xBOOSTER");
  // Distance, stage and record lines: the last two 15 and 30 units lower.
  ASSERT_EQ(panel.lines.size(), 3u);
  EXPECT_FLOAT_EQ(panel.lines[1].position.y, 368.0f);
  EXPECT_FLOAT_EQ(panel.lines[2].position.y, 308.0f);
  const PanelContents ordinary = contentsOf(run(false)->createResultPanel(false));
  ASSERT_EQ(ordinary.lines.size(), 3u);
  EXPECT_FLOAT_EQ(ordinary.lines[1].position.y, 383.0f);
  EXPECT_FLOAT_EQ(ordinary.lines[2].position.y, 338.0f);
}

struct RecordCase {
  int best;
  bool shown;
};

class RecordLineTest : public ResultPanelTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordLineTest, OnlyAStrictlyGreaterRecordIsShown) {
  stageRecord.record->setBestDistance(GetParam().best);
  const PanelContents panel = contentsOf(run(false)->createResultPanel(false));
  // The distance and stage lines are there in both cases, and the record adds a third.
  ASSERT_EQ(panel.lines.size(), GetParam().shown ? 3u : 2u);
  EXPECT_EQ(panel.lines[0].text, "1234m");
  if (GetParam().shown) {
    EXPECT_EQ(panel.lines[2].text, "(best: " + std::to_string(GetParam().best) + "m)");
  }
}

// The cases close in on the run's distance of 1234: an equal record stays hidden and one metre
// more is shown. Zero stands below any run's distance.
INSTANTIATE_TEST_SUITE_P(Records, RecordLineTest,
                         ::testing::Values(RecordCase{0, false}, RecordCase{1233, false}, RecordCase{1234, false},
                                           RecordCase{1235, true}));

TEST_F(ResultPanelTest, OnlyEnglishSaysInBeforeTheStage) {
  const LanguageInfo saved = currentLanguage;
  // Only the id changes here, not the loaded texts, so the stage name stays English and the
  // missing "IN" is the whole difference.
  currentLanguage.id = 1;
  EXPECT_EQ(contentsOf(run(false)->createResultPanel(false)).lines[1].text, "IN COUNTRYSIDE");
  currentLanguage.id = 3;  // any other language
  EXPECT_EQ(contentsOf(run(false)->createResultPanel(false)).lines[1].text, "COUNTRYSIDE");
  currentLanguage = saved;
}

TEST_F(ResultPanelTest, TheSharedPictureStartsItsListLowerAndCarriesTheBadge) {
  CountingGameLayer* ordinary = run(false);
  ordinary->flipCount = 1;
  const PanelContents shared = contentsOf(ordinary->createResultPanel(true));
  ASSERT_EQ(shared.rows.size(), 2u);
  // The shared list begins at 250, one row step below the 290 of the panel on screen, and keeps
  // the 40 unit spacing.
  EXPECT_FLOAT_EQ(shared.rows[0].position.y, 250.0f);
  EXPECT_FLOAT_EQ(shared.rows[1].position.y, 210.0f);
  EXPECT_EQ(shared.badges, 1);
}

// Sharing writes into a data folder of its own and catches what the share
// and the message box are handed.
class ShareTest : public ResultPanelTest {
 protected:
  void SetUp() override {
    ResultPanelTest::SetUp();
    // The base set-up may skip the test, and then there is nothing here to prepare.
    if (IsSkipped()) return;
    const char* home = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may not survive the setenv below. An
    // empty optional means the variable was unset, which TearDown restores as unset and not as an
    // empty value.
    savedDataHome = home ? std::optional<std::string>(home) : std::nullopt;
    // The seed and the test's name keep the folders of different tests apart.
    folder = std::filesystem::temp_directory_path() /
             ("gamelayer-share-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    // Both handlers capture this fixture, so TearDown has to remove them before it is destroyed.
    setShareHandler([this](const ShareRequest& request) { shared.push_back(request); });
    CCSetMessageBoxHandler([this](const std::string& text, const std::string& title) {
      messages.push_back(title + ": " + text);
    });
    platform::uiDispatcher().attachToCurrentThread();
    platform::uiDispatcher().drain();  // nothing left from earlier tests
  }
  void TearDown() override {
    // Drained while the handlers are still in place, so a share left in the queue reaches this
    // fixture and not the next test.
    platform::uiDispatcher().drain();
    setShareHandler(nullptr);
    CCSetMessageBoxHandler(nullptr);
    if (savedDataHome) {
      setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(folder);
    ResultPanelTest::TearDown();
  }
  std::filesystem::path shareFile() const { return folder / "veltrax" / "local" / "share.jpg"; }
  // Showing the result creates the thumbnail that the share button needs. The layer is not put
  // into the scene, so no frame moves it on by itself.
  CountingGameLayer* finishedRun() {
    CountingGameLayer* ordinary = run(false);
    ordinary->showResult();
    return ordinary;
  }
  // Copies the pixels out so that two states of the thumbnail can be compared later. newCCImage
  // hands over a reference, which is released here; no image gives an empty vector.
  std::vector<unsigned char> thumbnailPixels(CountingGameLayer* run) {
    CCImage* image = run->shareThumbnail->newCCImage();
    if (!image) return {};
    std::vector<unsigned char> pixels(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return pixels;
  }

  std::filesystem::path folder;
  std::optional<std::string> savedDataHome;
  std::vector<ShareRequest> shared;
  std::vector<std::string> messages;
};

TEST_F(ShareTest, SharingWritesTheJpegAndHandsItOn) {
  // Supplies the store link that ends the expected share text.
  platform::ScopedHostValue storePage("store_page_url", std::string("https://store.test/veltrax"));
  CountingGameLayer* ordinary = finishedRun();
  ASSERT_NE(ordinary->shareThumbnail, nullptr);
  ordinary->onShareButton(nullptr);
  ASSERT_TRUE(std::filesystem::exists(shareFile()));
  std::ifstream file(shareFile(), std::ios::binary);
  unsigned char magic[2] = {};
  file.read(reinterpret_cast<char*>(magic), 2);
  EXPECT_EQ(magic[0], 0xFF);  // a JPEG's start-of-image marker
  EXPECT_EQ(magic[1], 0xD8);
  EXPECT_EQ(ordinary->runSaves, 1);
  // The file is already written at this point, but the request is only queued until the drain
  // below.
  EXPECT_TRUE(shared.empty()) << "the share runs on the UI thread";
  platform::uiDispatcher().drain();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(std::filesystem::path(shared[0].imagePath), shareFile());
  EXPECT_EQ(shared[0].title, "Veltrax: I reached 1234m in countryside");
  EXPECT_EQ(shared[0].text, "I reached 1234m in countryside. Check out how far you go: https://store.test/veltrax");
  EXPECT_TRUE(messages.empty());
}

TEST_F(ShareTest, ATitleThatNamesTheStageFirstGetsItFirst) {
  // Here %s comes before %d, the reverse of the key, so the arguments have to follow the order in
  // the translated text.
  textMap["Veltrax: I reached %dm in %s"] = "Veltrax in %s: %dm!";
  CountingGameLayer* ordinary = finishedRun();
  ordinary->onShareButton(nullptr);
  // The entry can go before the drain because the title is put together during the button call,
  // not when the queued share runs.
  textMap.erase("Veltrax: I reached %dm in %s");
  platform::uiDispatcher().drain();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].title, "Veltrax in countryside: 1234m!");
}

TEST_F(ShareTest, AnUnwritableDataFolderShowsTheMessageInsteadOfSharing) {
  // A file where the data folder should be: nothing can be created under it.
  const std::filesystem::path blocker = folder / "not-a-folder";
  std::ofstream(blocker) << "x";
  // This replaces the folder chosen in SetUp. TearDown still restores the value from before the
  // test.
  setenv("XDG_DATA_HOME", blocker.c_str(), 1);
  CountingGameLayer* ordinary = finishedRun();
  ordinary->onShareButton(nullptr);
  platform::uiDispatcher().drain();
  EXPECT_TRUE(shared.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Unable to save image: Unable to save result image. There might not be enough space available.");
  EXPECT_EQ(ordinary->runSaves, 1);  // the save came first
}

TEST_F(ShareTest, TheThumbnailOnScreenLosesTheBadgeAfterSharing) {
  CountingGameLayer* ordinary = finishedRun();
  ASSERT_NE(ordinary->shareThumbnail, nullptr);
  const std::vector<unsigned char> plain = thumbnailPixels(ordinary);
  ordinary->buildResultScreen(true);
  const std::vector<unsigned char> badged = thumbnailPixels(ordinary);
  // Two empty vectors would be equal and let the last check pass without a picture.
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(plain, badged);
  ordinary->onShareButton(nullptr);
  // Sharing draws the badge into this same thumbnail for the file, then has to draw the picture
  // again without it.
  EXPECT_EQ(thumbnailPixels(ordinary), plain);
}

TEST_F(ShareTest, SharedPictureReviewImage) {
  CountingGameLayer* ordinary = run(false);
  ordinary->flipCount = 2;
  ordinary->longestJump = 61.0f;
  ordinary->buildResultScreen(true);
  ASSERT_NE(ordinary->shareThumbnail, nullptr);
  CCImage* image = ordinary->shareThumbnail->newCCImage();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->saveToFile((widget_test::reviewFolder() / "gamelayer_share_picture.png").c_str(), false));
  // The panel's texts and badge stand out from the black clear colour.
  int lit = 0;
  // The step of 28 bytes samples the red channel of every seventh pixel, about 37000 samples in a
  // 512 x 512 picture.
  for (int i = 0; i + 3 < image->getDataLen(); i += 4 * 7) lit += image->getData()[i] > 128;
  image->release();
  EXPECT_GT(lit, 200);
}

// Through the engine's touch dispatch: the share button takes its tap, so
// sharing does not also leave the result; a tap elsewhere continues.
TEST_F(ShareTest, TappingTheButtonSharesAndTappingElsewhereContinues) {
  CountingGameLayer* ordinary = run(false);
  scene()->addChild(ordinary);
  ordinary->showResult();
  ASSERT_NE(ordinary->shareButton, nullptr);
  // Waits at most 240 frames, so a prompt that never comes fails the check below and does not hang
  // the test.
  for (int i = 0; i < 60 * 4 && !ordinary->continuePromptShown; ++i) frame();
  ASSERT_TRUE(ordinary->continuePromptShown);
  // Pointer events count y from the top and the scene from the bottom, so a tap at y 60 is sent as
  // 420. Press and release go in separate frames, so each is handled on its own.
  auto tap = [&](const CCPoint& at) {
    PointerEventArgs args;
    args.x = at.x;
    args.y = 480.0f - at.y;
    harness->view()->QueuePointerEvent(PointerEventType::Pressed, args);
    frame();
    harness->view()->QueuePointerEvent(PointerEventType::Released, args);
    frame();
  };
  const CCSize size = ordinary->shareButton->getContentSize();
  tap(ordinary->shareButton->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2)));
  EXPECT_TRUE(std::filesystem::exists(shareFile()));
  // A tap that also reached the layer beneath the button would have asked to leave.
  EXPECT_FALSE(ordinary->exitRequested);
  tap(CCPoint(700, 60));
  frame();
  EXPECT_EQ(ordinary->menuLeaves, 1);
}

// The thumbnail's target (a 512 x 512 texture) is made at the run's end,
// not held through the run.
TEST_F(ShareTest, ARunInProgressHoldsNoThumbnailAndItsResultMakesOne) {
  CountingGameLayer* ordinary = run(false);
  EXPECT_EQ(ordinary->shareThumbnail, nullptr);
  ordinary->showResult();
  ASSERT_NE(ordinary->shareThumbnail, nullptr);
  EXPECT_EQ(ordinary->shareThumbnail->getParent(), ordinary->shareButton);
  EXPECT_FALSE(thumbnailPixels(ordinary).empty());
}

TEST_F(ShareTest, WithoutAThumbnailTheButtonDoesNothing) {
  CountingGameLayer* ordinary = finishedRun();
  ASSERT_NE(ordinary->shareThumbnail, nullptr);
  ordinary->shareThumbnail->removeFromParentAndCleanup(true);
  // Cleared by hand, since removing the node does not reset the layer's pointer to it.
  ordinary->shareThumbnail = nullptr;
  ordinary->onShareButton(nullptr);
  platform::uiDispatcher().drain();
  // The missing thumbnail is noticed before the save, so neither the save nor the file happens.
  EXPECT_EQ(ordinary->runSaves, 0);
  EXPECT_FALSE(std::filesystem::exists(shareFile()));
  EXPECT_TRUE(shared.empty());
}

TEST_F(ShareTest, TheShareButtonPopsInAfterTheResultOpens) {
  CountingGameLayer* ordinary = finishedRun();
  ASSERT_NE(ordinary->shareButton, nullptr);
  EXPECT_FALSE(ordinary->shareButton->isVisible());
  ordinary->runUntil([&] { return ordinary->shareButton->isVisible(); });
  EXPECT_GT(ordinary->resultTime, 0.4f);
  // The button may appear at most one frame after 0.4 seconds, which is about 0.417.
  EXPECT_LE(ordinary->resultTime, 0.4f + 1.0f / 60.0f);
  ordinary->runUntil([&] { return ordinary->sharePopTime > 1.0f; });
  // One more update past a pop time of 1, by which the scale and tilt must have settled.
  ordinary->preFrameUpdate(1.0 / 60.0);
  // HD art is twice as large, so its button is drawn at half the scale.
  EXPECT_NEAR(ordinary->shareButton->getScale(), useHDAssets() ? 0.7f : 1.4f, 1e-4);
  EXPECT_NEAR(ordinary->shareButton->getRotation(), -3.0f, 1e-4);
  const std::vector<std::string> sounds = playedEffects();
  // Counted over the whole reveal: the shutter sounds once, not again in each frame of the pop.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/camera-shutter.ogg"), 1);
}

}  // namespace
