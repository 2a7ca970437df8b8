#pragma once
// The whole game on the headless host: the program's key wiring, the real
// asset loader on a clock that moves with the frames, and helpers that wait
// for a screen by running frames (never by sleeping).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessHarness.h"
#include "RecordingAds.h"
#include "base/CCGeometry.h"
#include "engine_testing/ImageCompare.h"

class MainMenuLayer;
namespace cocos2d {
class CCNode;
}

namespace veltrax_test {

class GameSession {
 public:
  // With realAds the real ad library (and its kit stand-ins) serves the
  // host; otherwise a recorder stands in for it.
  GameSession(int width, int height, bool realAds = false);
  ~GameSession();

  HeadlessHarness& host() { return *mHost; }

  // Runs fn on the game thread between two frames.
  void onGame(const std::function<void()>& fn);
  // Runs frames until done (asked on the game thread) holds; false after max.
  bool framesUntil(const std::function<bool()>& done, int maxFrames);
  bool frames(int count) { return mHost->runFrames(count); }

  // The main tab of that screen once it is on screen and takes input.
  MainMenuLayer* shownTab(int screenId);
  bool waitForTab(int screenId, int maxFrames = 1500);
  bool sceneSwitching();

  // Clicks the window where the node's centre is drawn, as a player's mouse
  // would (the show-all bars shift every point); false when that point is
  // outside the window. Read on the game thread.
  bool clickNode(const std::function<cocos2d::CCNode*()>& find);

  // Where a point of the design space (found on the game thread) lies in
  // the window, in mouse pixels from the top-left corner.
  cocos2d::CCPoint windowPoint(const std::function<cocos2d::CCPoint()>& world);
  // The left button pressed at the first point, the mouse moved through the
  // others in steps of at most `step` pixels (a frame each), and released
  // at the last, as a player's hand drags.
  bool mouseDrag(const std::vector<cocos2d::CCPoint>& path, float step = 8);

  // Where the node is drawn, in window pixels from the bottom-left corner
  // (the rows of picture()); nothing when find gives no node. Read on the
  // game thread.
  struct Drawn {
    int left;
    int bottom;
    int width;
    int height;
  };
  std::optional<Drawn> drawnArea(const std::function<cocos2d::CCNode*()>& find);

  // The surface as last drawn.
  cocos2d::testing_support::RgbaImage picture();
  // The largest pure-black block inside the show-all rectangle, as a share
  // of the window. The picture is kept as <name>-<W>x<H>.png in
  // $VELTRAX_SHOTS_DIR when that is set.
  double blackInDesignArea(const std::string& name);
  // Keeps the picture as <name>-<W>x<H>.png in $VELTRAX_SHOTS_DIR when set.
  void keepPicture(const cocos2d::testing_support::RgbaImage& image, const std::string& name);

 private:
  std::unique_ptr<RecordingAds> mAds;
  std::chrono::steady_clock::time_point mLoaderClock{};
  std::unique_ptr<HeadlessHarness> mHost;
};

// A run has entered and is part of the running scene (asked on the game thread).
bool runOnScreen();

// The largest square block of pure black (all channels below 4) that fits
// in the region, as a share of the whole picture. Found per pixel as the
// side of the black square ending there.
double largestBlackBlock(const cocos2d::testing_support::RgbaImage& image, int left, int bottom, int width,
                         int height);

}  // namespace veltrax_test
