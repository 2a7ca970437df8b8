// The review prompt's countdown and answers, and sharing: the text with and
// without a link, the UTF-8 cut, the latest share answering, the picture
// looked up by name and the recording target (the desktop target is the
// window host's, tested with it).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SaveStore.h"
#include "platform/DataFolders.h"
#include "platform/Dispatcher.h"
#include "platform/Files.h"
#include "platform/HostConfig.h"
#include "platform/Launcher.h"
#include "platform/MessageDialog.h"
#include "winrt/WindowsTools.h"

namespace platform::detail {
// Declared here so that settle() can tell a finished queue from one still waiting for an
// operation.
long pendingCount() noexcept;  // operations in flight
}

namespace {

// The tests seed and read the prompt's state through these two keys, so they have to match the
// ones the prompt saves under.
constexpr const char* kShouldAsk = "windows_store_review_should_ask";
constexpr const char* kCounter = "windows_store_review_counter";

// Attaches both queues to the test thread, so dialogs, answers and launches move on when settle()
// drains them. Each test starts with the prompt switched on and 20 openings to go.
class ReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::uiDispatcher().attachToCurrentThread();
    platform::gameThreadQueue().attachToCurrentThread();
    SaveStore::setBool(kShouldAsk, true);
    SaveStore::setInt(kCounter, 20);
    platform::clearMessageDialogAnswers();
    platform::clearShownMessageDialogs();
    platform::clearRecordedLaunches();
  }
  void TearDown() override {
    // Work still in flight is finished first, so a late answer cannot change the state of the next
    // test.
    settle();
    platform::clearMessageDialogAnswers();
    platform::clearShownMessageDialogs();
  }
  static void settle() {
    // Drains both queues until they stay empty. An operation may finish elsewhere and post its
    // result later, so an empty round ends the loop only after the first six rounds and with
    // nothing pending. Idle rounds wait up to 5 ms for work, and the cap of 2000 rounds keeps a
    // stuck operation from hanging the test.
    for (int round = 0; round < 2000; ++round) {
      const std::size_t ran = platform::uiDispatcher().drain() + platform::gameThreadQueue().drain();
      if (ran == 0 && round > 5 && platform::detail::pendingCount() == 0) break;
      if (ran == 0) platform::gameThreadQueue().waitForWork(std::chrono::milliseconds(5));
    }
  }
  static std::size_t dialogs() { return platform::shownMessageDialogs().size(); }

  // Launches are recorded and not opened, so a test can count them and read their address.
  platform::ScopedHostValue launcher{"launcher", std::string("record")};
  platform::ScopedHostValue review{"store_review_url", std::string("https://review.example/veltrax")};
};

TEST_F(ReviewTest, TheTwentiethOpeningAsksAndEachFurtherOneAsksAgainUntilAnswered) {
  WindowsTools* tools = WindowsTools::getInstance();
  // Nineteen openings take the counter from 20 to 1, one short of asking.
  for (int i = 0; i < 19; ++i) tools->askForReview();
  settle();
  EXPECT_EQ(dialogs(), 0u);
  EXPECT_EQ(SaveStore::getInt(kCounter, 99), 1);
  // No answer yet (the dialog is queued), and the tab opens once more.
  tools->askForReview();
  // The counter passes 0 and goes on to -1, and both calls ask. Nothing has been drained yet, so
  // the answers queued below are in place before either dialog is shown.
  tools->askForReview();
  EXPECT_EQ(SaveStore::getInt(kCounter, 99), -1);
  platform::queueMessageDialogAnswer(1);  // "Later"
  platform::queueMessageDialogAnswer(1);
  settle();
  ASSERT_EQ(dialogs(), 2u);
  const auto shown = platform::shownMessageDialogs()[0];
  EXPECT_EQ(shown.title, "Rate Veltrax?");
  EXPECT_EQ(shown.commands, (std::vector<std::string>{"Yes", "Later", "No thanks"}));
  // Index 1 is "Later", so dismissing the dialog postpones the question and does not refuse it.
  EXPECT_EQ(shown.cancelIndex, 1);
  // Postponing starts a new countdown of 20 and leaves the prompt switched on.
  EXPECT_EQ(SaveStore::getInt(kCounter, 99), 20);
  EXPECT_TRUE(SaveStore::getBool(kShouldAsk, false));
}

TEST_F(ReviewTest, EachAnswerStopsPostponesOrOpensTheReview) {
  // One row is one answer to the dialog: the button index, or -1 for none, then what the launcher
  // reports, and then the expected flag, counter and number of launches.
  struct Case {
    const char* name;
    int answer;
    bool launcherAnswer;
    bool stillAsking;
    int counter;
    std::size_t launches;
  };
  // Every row starts from a counter of 1, which the call takes to 0. It stays there once the
  // question is settled and goes back to 20 when it is to be asked again. A failed launch still
  // counts as one launch, but the prompt stays on.
  const Case cases[] = {
      {"yes, page opened", 0, true, false, 0, 1},
      {"yes, launch failed", 0, false, true, 20, 1},
      {"later", 1, true, true, 20, 0},
      {"no thanks", 2, true, false, 0, 0},
      {"no answer (Escape)", -1, true, true, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveStore::setBool(kShouldAsk, true);
    SaveStore::setInt(kCounter, 1);
    platform::clearRecordedLaunches();
    platform::ScopedHostValue answer("launcher_answer", c.launcherAnswer);
    // With nothing queued the dialog is treated as dismissed, which is the Escape row.
    if (c.answer >= 0) platform::queueMessageDialogAnswer(c.answer);
    WindowsTools::getInstance()->askForReview();
    settle();
    EXPECT_EQ(SaveStore::getBool(kShouldAsk, true), c.stillAsking);
    EXPECT_EQ(SaveStore::getInt(kCounter, 99), c.counter);
    const auto launches = platform::recordedLaunches();
    ASSERT_EQ(launches.size(), c.launches);
    if (c.launches) {
      EXPECT_EQ(launches[0], "https://review.example/veltrax");
    }
  }
}

TEST_F(ReviewTest, AnOldHighCounterTurnsThePromptOffAndNoAddressMeansLater) {
  SaveStore::setInt(kCounter, 150);
  WindowsTools::getInstance()->askForReview();
  settle();
  // The opening is still counted, 150 to 149, but the flag goes off with it.
  EXPECT_EQ(SaveStore::getInt(kCounter, 0), 149);
  EXPECT_FALSE(SaveStore::getBool(kShouldAsk, true));
  WindowsTools::getInstance()->askForReview();  // off for good
  // Once the flag is off a call leaves the counter alone.
  EXPECT_EQ(SaveStore::getInt(kCounter, 0), 149);

  // The flag was just switched off and has to be set again, and a counter of 1 makes the next call
  // ask.
  SaveStore::setBool(kShouldAsk, true);
  SaveStore::setInt(kCounter, 1);
  platform::ScopedHostValue noReview("store_review_url", std::string(""));
  platform::ScopedHostValue noPage("store_page_url", std::string(""));
  platform::queueMessageDialogAnswer(0);
  WindowsTools::getInstance()->askForReview();
  settle();
  EXPECT_TRUE(platform::recordedLaunches().empty());
  EXPECT_EQ(SaveStore::getInt(kCounter, 0), 20);
}

// Adds a clean share state to the queues and recorded launches of ReviewTest. The empty share
// target selects the recording one, and a picture left from an earlier run is removed so that each
// test decides whether share.jpg exists.
class ShareTest : public ReviewTest {
 protected:
  void SetUp() override {
    ReviewTest::SetUp();
    tools = WindowsTools::getInstance();
    tools->setShareTarget({});
    tools->clearRecordedShares();
    const auto local = platform::dataFolder(platform::DataFolder::Local);
    ASSERT_TRUE(local);
    picture = local.value() / "share.jpg";
    std::filesystem::remove(picture);
  }
  void TearDown() override {
    std::filesystem::remove(picture);
    tools->clearRecordedShares();
    // The base part runs last because it still drains the queues.
    ReviewTest::TearDown();
  }
  WindowsTools* tools = nullptr;
  std::filesystem::path picture;
};

TEST_F(ShareTest, TheTextCarriesTheLinkAndIsCutOnACharacterBoundary) {
  EXPECT_EQ(WindowsTools::shareMessage("https://store.example/veltrax"), "Check out Veltrax!\nhttps://store.example/veltrax");
  EXPECT_EQ(WindowsTools::shareMessage(""), "Check out Veltrax!\n");
  // 20 bytes before the two-byte characters: byte 127 would split one.
  std::string link = "x";
  // The opening line is 19 bytes and the "x" makes 20, so 53 two-byte characters reach 126. One
  // more would need 128.
  for (int i = 0; i < 60; ++i) link += "\xC3\xA9";
  const std::string text = WindowsTools::shareMessage(link);
  EXPECT_EQ(text.size(), 126u);
  EXPECT_EQ(text, ("Check out Veltrax!\n" + link).substr(0, 126));
  // 0xC3 is the first byte of a two-byte character, so a text ending in it would have been cut in
  // half.
  EXPECT_NE(static_cast<unsigned char>(text.back()), 0xC3);
}

TEST_F(ShareTest, OnlyTheLatestShareAnswersAndTheRecordingTargetGetsWhatIsShownNow) {
  platform::ScopedHostValue page("store_page_url", std::string("https://store.example/veltrax"));
  // With false the share is made ready for a later request, but nothing is handed to the target.
  tools->shareText(false);
  settle();
  EXPECT_TRUE(tools->recordedShares().empty()) << "prepared, not shown";
  ASSERT_TRUE(tools->requestShareData());
  EXPECT_EQ(tools->requestShareData()->title, "Veltrax");

  // A newer share replaces the prepared one, so a request now gets this title and text. With both
  // flags false it is not recorded either.
  tools->presentShare("Second", "second text", false, false);
  ASSERT_TRUE(tools->requestShareData());
  EXPECT_EQ(tools->requestShareData()->title, "Second");
  EXPECT_EQ(tools->requestShareData()->text, "second text");

  tools->shareText(true);
  settle();
  const auto shares = tools->recordedShares();
  // Three shares were prepared and one was shown, so one is recorded.
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].title, "Veltrax");
  EXPECT_EQ(shares[0].text, "Check out Veltrax!\nhttps://store.example/veltrax");
  EXPECT_EQ(shares[0].webLink, "https://store.example/veltrax");
  EXPECT_TRUE(shares[0].picturePath.empty());
}

TEST_F(ShareTest, APictureShareTakesShareJpgByNameAndWithoutItIsNotHandedOver) {
  // No picture exists yet. The share can still be requested, with an empty picture path, but the
  // recording target does not receive it.
  tools->presentShare("Run", "I reached 100m", true, true);
  EXPECT_TRUE(tools->recordedShares().empty());
  ASSERT_TRUE(tools->requestShareData());
  EXPECT_TRUE(tools->requestShareData()->picturePath.empty());

  // The same call goes through once the file is there. The test checks the name and not the image,
  // so a few bytes are enough.
  ASSERT_TRUE(platform::writeFileAtomic(picture, "\xFF\xD8\xFF picture"));
  tools->presentShare("Run", "I reached 100m", true, true);
  const auto shares = tools->recordedShares();
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(std::filesystem::path(shares[0].picturePath).filename(), "share.jpg");
}

}  // namespace
