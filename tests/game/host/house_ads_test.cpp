// The house ads on the headless host with the real ad library: placeholder
// identifiers in the host configuration turn on the kits' stand-ins, a
// banner shows at the bottom centre of the VEHICLE tab, and a rewarded
// video counts down before its close button appears.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "GameSession.h"
#include "foundation/GameState.h"
#include "foundation/HostBridge.h"
#include "foundation/MenuItemButton.h"
#include "menus/MainMenuLayer.h"
#include "platform/Clock.h"
#include "platform/HostConfig.h"
#include "platform/Overlay.h"
#include "winrt/AdBridge.h"
#include "winrt/OverlayLayout.h"

namespace {

using namespace std::chrono_literals;
using veltrax_test::GameSession;
using Kind = platform::OverlayContent::Kind;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::vector<platform::OverlayItem> itemsOf(Kind kind) {
  std::vector<platform::OverlayItem> found;
  for (const auto& item : platform::overlaySnapshot().items)
    if (item.content.kind == kind) found.push_back(item);
  return found;
}

// Mean colour of a rectangle (bottom-left origin).
std::array<double, 3> meanColour(const cocos2d::testing_support::RgbaImage& image, int left, int bottom, int width,
                                 int height) {
  std::array<double, 3> sum{};
  for (int y = bottom; y < bottom + height; ++y)
    for (int x = left; x < left + width; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += image.at(x, y)[c];
  for (double& channel : sum) channel /= double(width) * height;
  return sum;
}

class HouseAdsTest : public testing::Test {
 protected:
  // Moves the platform clock (the kits' timers) along with the frames.
  void advance(GameSession& game, std::chrono::milliseconds total) {
    for (std::chrono::milliseconds done{0}; done < total; done += 100ms) {
      clock->advance(100ms);
      ASSERT_TRUE(game.frames(1));
    }
  }

  void tap(GameSession& game, const cocos2d::OverlayRect& rect) {
    const int x = static_cast<int>(rect.x + rect.width / 2);
    const int y = static_cast<int>(rect.y + rect.height / 2);
    game.host().mouse(SDL_MOUSEBUTTONDOWN, x, y);
    game.host().mouse(SDL_MOUSEBUTTONUP, x, y);
  }

  platform::ScopedManualClock clock;
  platform::ScopedHostValue family{"device_family", std::string("Windows.Desktop")};
  platform::ScopedHostValue network{"network", std::string("online")};
  platform::ScopedHostValue ids[9] = {
      {"ad_microsoft_desktop_app_id", std::string("placeholder-app")},
      {"ad_microsoft_desktop_banner_unit", std::string("placeholder-unit")},
      {"ad_smaato_publisher_id", std::int64_t{1}},
      {"ad_smaato_ad_space_id", std::int64_t{2}},
      {"ad_adduplex_app_key", std::string("placeholder-key")},
      {"ad_adduplex_ad_unit", std::string("placeholder-unit")},
      {"ad_vungle_app_id", std::string("placeholder-app")},
      {"ad_addeals_app_id", std::string("placeholder-app")},
      {"ad_addeals_app_key", std::string("placeholder-key")}};
};

TEST_F(HouseAdsTest, ABannerOnTheVehicleTabAndARewardedVideoWithItsCountdown) {
  GameSession game(kWidth, kHeight, /*realAds=*/true);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(2));

  advance(game, 3s);
  const auto banners = itemsOf(Kind::Banner);
  ASSERT_EQ(banners.size(), 1u);
  const auto& banner = banners.front();
  EXPECT_DOUBLE_EQ(banner.x, (kWidth - banner.width) / 2);
  EXPECT_DOUBLE_EQ(banner.y, kHeight - banner.height);
  const auto withBanner = game.picture();
  game.keepPicture(withBanner, "housead-banner-vehicle-tab");
  // The banner's deep-blue panel is drawn there, over the menu's grass and road.
  const int left = static_cast<int>(banner.x + banner.width * 0.4), width = static_cast<int>(banner.width * 0.4);
  const auto panel = meanColour(withBanner, left, 20, width, 6);  // below the line of text
  EXPECT_GT(panel[2], panel[0] + 20) << "blue over red inside the banner";

  int completed = 0, cancelled = 0;
  auto* library = getAdManager();
  library->add_VideoCompleted([&] { ++completed; });
  library->add_VideoCancelled([&] { ++cancelled; });

  // Played to the end: the close button comes with the end of the countdown.
  library->LoadAndPlayVideo();
  advance(game, 1s);
  auto videos = itemsOf(Kind::FullScreen);
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_TRUE(isRewardedVideoShowing());
  EXPECT_FALSE(cocos2d::closeButtonShown(videos.front().content, clock->now()));
  game.keepPicture(game.picture(), "housead-video-countdown");
  advance(game, 5s);
  EXPECT_TRUE(cocos2d::closeButtonShown(videos.front().content, clock->now()));
  game.keepPicture(game.picture(), "housead-video-close");
  tap(game, cocos2d::layoutFullScreenAd(videos.front()).close);
  advance(game, 300ms);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_TRUE(itemsOf(Kind::FullScreen).empty());
  EXPECT_FALSE(isRewardedVideoShowing());

  // Closed with Escape half way: cancelled.
  advance(game, 2s);
  library->LoadAndPlayVideo();
  advance(game, 1500ms);
  ASSERT_EQ(itemsOf(Kind::FullScreen).size(), 1u);
  game.host().key(SDLK_ESCAPE, true);
  game.host().key(SDLK_ESCAPE, false);
  advance(game, 300ms);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(itemsOf(Kind::FullScreen).empty());
}

// The running menu screen (the shop is not a cached tab).
MainMenuLayer* runningMenu() {
  cocos2d::CCScene* scene = cocos2d::CCDirector::sharedDirector()->getRunningScene();
  auto* layer = scene && scene->getChildrenCount() > 0
                    ? dynamic_cast<MainMenuLayer*>(scene->getChildren()->objectAtIndex(0))
                    : nullptr;
  return layer && layer->mTransitionDone ? layer : nullptr;
}

// The whole reward path from the menu: once the house ads have loaded, the
// shop (opened at the coin counter) offers a video in its title bar; the
// player clicks it, watches the house ad to the end and the coins arrive.
TEST_F(HouseAdsTest, TheMenuVideoButtonPlaysAHouseAdWhoseEndPaysTheCoins) {
  GameSession game(kWidth, kHeight, /*realAds=*/true);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  advance(game, 3s);
  ASSERT_TRUE(game.clickNode([&] { return game.shownTab(kScreenVehicleTab)->mCoinButton; }));
  ASSERT_TRUE(game.framesUntil([] { return runningMenu() && runningMenu()->mScreenId == kScreenShop; }, 120));
  // The shop shows the button once its tick has seen a video ready.
  ASSERT_TRUE(game.framesUntil(
      [] { return runningMenu()->mVideoButton && runningMenu()->mVideoButton->isVisible(); }, 120))
      << "the shop offers a video once the house ads are loaded";
  int coinsBefore = 0;
  game.onGame([&] { coinsBefore = totalCoins; });
  game.keepPicture(game.picture(), "housead-menu-video-button");

  ASSERT_TRUE(game.clickNode([] { return runningMenu()->mVideoButton; }));
  advance(game, 1s);
  const auto videos = itemsOf(Kind::FullScreen);
  ASSERT_EQ(videos.size(), 1u) << "the click played the video";
  EXPECT_TRUE(isRewardedVideoShowing()) << "the game waits for the video";
  advance(game, 5s);
  ASSERT_TRUE(cocos2d::closeButtonShown(videos.front().content, clock->now()));
  int coinsDuringVideo = 0;
  game.onGame([&] { coinsDuringVideo = totalCoins; });
  EXPECT_EQ(coinsDuringVideo, coinsBefore) << "nothing is paid before the end";

  tap(game, cocos2d::layoutFullScreenAd(videos.front()).close);
  advance(game, 1s);
  EXPECT_TRUE(itemsOf(Kind::FullScreen).empty());
  EXPECT_FALSE(isRewardedVideoShowing());
  // The menu collects grants once a second (every 60 frames).
  EXPECT_TRUE(game.framesUntil([&] { return totalCoins == coinsBefore + 15000; }, 90))
      << "the video's default reward arrives";
  ASSERT_TRUE(game.frames(30));
  int coinsLater = 0;
  game.onGame([&] { coinsLater = totalCoins; });
  EXPECT_EQ(coinsLater, coinsBefore + 15000) << "paid once";
  game.keepPicture(game.picture(), "housead-menu-video-reward");
}

}  // namespace

namespace {

// The promotion dialog as the game draws it, from an overlay item like the
// library's, and its buttons answering through the overlay.
TEST(PromotionDialogDrawing, TheDialogShowsItsTextsAndButtonsAndTheGameGetsNoTaps) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  auto grid = platform::OverlayGrid::create();
  grid->setSize(800, 480);
  auto dialog = platform::OverlayControl::create();
  dialog->setAlignment(platform::OverlayAlignment::Stretch);
  platform::OverlayContent content;
  content.kind = Kind::Promotion;
  dialog->setContent(content);
  std::vector<std::string> answers;
  dialog->action().add([&](const std::string& answer) { answers.push_back(answer); });
  grid->add(dialog);
  auto popup = platform::OverlayPopup::create();
  popup->setChild(grid);
  popup->open();
  ASSERT_TRUE(game.frames(2));
  game.keepPicture(game.picture(), "housead-promotion-dialog");

  const auto item = itemsOf(Kind::Promotion).front();
  const auto layout = cocos2d::layoutPromotion(item);
  for (const auto* button : {&layout.never, &layout.yes}) {
    const int x = static_cast<int>(button->x + button->width / 2), y = static_cast<int>(button->y + button->height / 2);
    game.host().mouse(SDL_MOUSEBUTTONDOWN, x, y);
    game.host().mouse(SDL_MOUSEBUTTONUP, x, y);
  }
  game.host().key(SDLK_RETURN, true);
  game.host().key(SDLK_RETURN, false);
  ASSERT_TRUE(game.frames(2));
  EXPECT_EQ(answers, (std::vector<std::string>{"never", "yes", "yes"}));
  // The menu under the dialog saw none of it: still the vehicle tab.
  bool stillOnTheTab = false;
  game.onGame([&] { stillOnTheTab = game.shownTab(kScreenVehicleTab) != nullptr; });
  EXPECT_TRUE(stillOnTheTab);
  popup->close();
}

}  // namespace
