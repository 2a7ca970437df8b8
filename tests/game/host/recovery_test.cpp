// A lost device, the lifecycle notifications and the video subscriptions,
// with a small application of the test's own instead of the game.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "HeadlessHarness.h"
#include "RecordingAds.h"
#include "cocos2d.h"
#include "platform/DebugOutput.h"

namespace {

using namespace cocos2d;
using veltrax_test::HeadlessHarness;

// Draws one magenta square from code-made pixels in the middle of the frame
// and notes the thread of each lifecycle call.
class SquareApplication : public CCApplication {
 public:
  // Puts the sprite at half of the director's window size, so the square is centred whatever that
  // size is. The 16 by 16 texture scaled by 4 spans 64 units, which leaves the centre pixel read
  // by centreIsMagenta well away from the square's edges.
  bool applicationDidFinishLaunching() override {
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    // Four bytes to a pixel, 1024 in all; the loop steps by whole pixels and writes red, green,
    // blue and alpha.
    std::vector<unsigned char> pixels(16 * 16 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = 255;
      pixels[i + 1] = 0;
      pixels[i + 2] = 255;
      pixels[i + 3] = 255;
    }
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 16, 16, CCSize(16, 16));
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    // The sprite holds its own reference, so dropping the one from new leaves the sprite as the
    // texture's owner.
    texture->release();
    const CCSize size = director->getWinSize();
    sprite->setPosition(CCPoint(size.width / 2, size.height / 2));
    sprite->setScale(4.0f);
    CCScene* scene = CCScene::create();
    scene->addChild(sprite);
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { backgroundThreads.push_back(std::this_thread::get_id()); }
  void applicationWillEnterForeground() override { foregroundThreads.push_back(std::this_thread::get_id()); }
  void applicationDidRecreateGLContext() override { ++recreations; }

  std::vector<std::thread::id> backgroundThreads;
  std::vector<std::thread::id> foregroundThreads;
  int recreations = 0;
};

// The host owns the application and the fixture only keeps a raw pointer to it, null until
// makeApplication has run. The lambda captures this, so the fixture is declared before the host
// and outlives it.
struct Fixture {
  SquareApplication* application = nullptr;
  HeadlessHarness::Options options() {
    HeadlessHarness::Options options;
    options.width = 160;
    options.height = 120;
    options.makeApplication = [this] {
      auto made = std::make_unique<SquareApplication>();
      application = made.get();
      return made;
    };
    return options;
  }
};

// The pixels come as four bytes each, row after row: at 160 by 120 the centre starts at (60 * 160
// + 80) * 4 = 38720. A frame that could not be read counts as not magenta, and the thresholds
// leave room for small rounding in the colours.
bool centreIsMagenta(HeadlessHarness& host) {
  int width = 0;
  int height = 0;
  const std::vector<unsigned char> pixels = host.readPixels(width, height);
  if (pixels.empty()) return false;
  const std::size_t at = (static_cast<std::size_t>(height / 2) * width + width / 2) * 4;
  return pixels[at] > 200 && pixels[at + 1] < 60 && pixels[at + 2] > 200;
}

TEST(DeviceLoss, ATextureDrawnBeforeDrawsAgainAfterTheRecovery) {
  veltrax_test::RecordingAds ads;
  Fixture fixture;
  HeadlessHarness host(fixture.options());
  ASSERT_TRUE(host.runFrames(2));
  // The square has to be on screen before the loss, or the last check would not show a texture
  // coming back.
  ASSERT_TRUE(centreIsMagenta(host));
  CCApplication* before = fixture.application;

  host.faults().failSwaps = 1;
  ASSERT_TRUE(host.runFrames(3));
  EXPECT_EQ(host.page().recoveries(), 1);
  EXPECT_EQ(fixture.application, before) << "the application survives";
  EXPECT_EQ(fixture.application->recreations, 1) << "GL objects rebuilt before the first new frame";
  // The application only counts the recreation, so the square must return without its uploading
  // the pixels again.
  EXPECT_TRUE(centreIsMagenta(host));
}

TEST(Lifecycle, BackgroundAndForegroundRunOnTheGameThreadNeverTheUiThread) {
  veltrax_test::RecordingAds ads;
  Fixture fixture;
  HeadlessHarness host(fixture.options());
  ASSERT_TRUE(host.runFrames(1));
  host.setVisible(false);
  // No frame is run between hiding and this check, so the background call has to be complete when
  // setVisible returns.
  ASSERT_EQ(fixture.application->backgroundThreads.size(), 1u);
  EXPECT_NE(fixture.application->backgroundThreads[0], std::this_thread::get_id());
  EXPECT_TRUE(fixture.application->foregroundThreads.empty());

  host.setVisible(true);
  ASSERT_TRUE(host.runFrames(1));
  ASSERT_EQ(fixture.application->foregroundThreads.size(), 1u);
  EXPECT_NE(fixture.application->foregroundThreads[0], std::this_thread::get_id());
  // Becoming visible again while visible changes nothing.
  host.setVisible(true);
  ASSERT_TRUE(host.runFrames(1));
  EXPECT_EQ(fixture.application->foregroundThreads.size(), 1u);
}

TEST(VideoEvents, AFailingSubscriptionIsLoggedAndTheGameStarts) {
  veltrax_test::RecordingAds ads;
  // The refusal and the log capture are both set up before the host is made, because the message
  // is expected as soon as the host exists, before any frame is run.
  ads.failing = {"SubscribeVideoFinished"};
  platform::ScopedDebugOutputCapture log;
  Fixture fixture;
  HeadlessHarness host(fixture.options());
  EXPECT_EQ(log.count("WinRT Exception: SubscribeVideoFinished refused"), 1u);
  ASSERT_TRUE(host.runFrames(1));
  EXPECT_TRUE(centreIsMagenta(host));
}

}  // namespace
