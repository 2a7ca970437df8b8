/*
 * Runs the whole game without a window so tests can play it frame by frame. Most access to game
 * objects goes through onGame, which hands a closure to the game thread and passes results back in
 * captured locals. Node positions are turned into frame pixels through the view's viewport and
 * scale, and flipped vertically for the mouse. Pictures read back from the renderer can be saved
 * and searched for large black areas.
 */
#include "GameSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "foundation/AssetLoader.h"
#include "gameplay/GameLayer.h"
#include "menus/MainMenuLayer.h"
#include "menus/MenuSceneCache.h"
#include "transitions/CCTransitionScene.h"
#include "winrt/Cocos2dRenderer.h"
#include "winrt/GameInput.h"
#include "winrt/HostInput.h"

namespace veltrax_test {

// The harness is built last, so the ads recorder, loader clock and input are in place before it
// exists. With realAds no recorder is made.
GameSession::GameSession(int width, int height, bool realAds) {
  if (!realAds) mAds = std::make_unique<RecordingAds>();
  // The loader spends a frame budget; this clock moves 4 ms per look.
  AssetLoader::setClock([this] {
    mLoaderClock += std::chrono::milliseconds(4);
    return mLoaderClock;
  });
  connectGameInput();
  HeadlessHarness::Options options;
  options.width = width;
  options.height = height;
  mHost = std::make_unique<HeadlessHarness>(options);
}

// The harness goes first, while the input sink and the clock it may use still stand. The clock's
// closure holds this session, so it must be removed before the members die.
GameSession::~GameSession() {
  mHost.reset();
  HostInput::instance().setSink({});
  HostInput::instance().clear();
  AssetLoader::setClock(nullptr);
}

void GameSession::onGame(const std::function<void()>& fn) { mHost->page().runOnGameThread(fn); }

// Asks before the first frame and after each one, so a limit of 0 asks once and runs none, and a
// limit of 3 asks up to four times. A frame that fails ends the wait early.
bool GameSession::framesUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i <= maxFrames; ++i) {
    bool met = false;
    onGame([&] { met = done(); });
    if (met) return true;
    if (i < maxFrames && !mHost->runFrames(1)) return false;
  }
  return false;
}

// During a transition the running scene is the transition itself, so the parent check fails until
// the tab's own scene runs. It reads the director directly and so belongs on the game thread,
// where waitForTab calls it.
MainMenuLayer* GameSession::shownTab(int screenId) {
  MainMenuLayer* layer = cachedTabLayer(screenId);
  cocos2d::CCScene* running = cocos2d::CCDirector::sharedDirector()->getRunningScene();
  return layer && layer->getParent() == running && layer->mTransitionDone ? layer : nullptr;
}

bool GameSession::waitForTab(int screenId, int maxFrames) {
  return framesUntil([&] { return shownTab(screenId) != nullptr; }, maxFrames);
}

// Gives the node's bounding box in frame pixels, with bottom counted upwards from the lower edge,
// or nothing when find returns null.
std::optional<GameSession::Drawn> GameSession::drawnArea(const std::function<cocos2d::CCNode*()>& find) {
  std::optional<Drawn> drawn;
  onGame([&] {
    cocos2d::CCNode* node = find();
    if (!node) return;
    const cocos2d::CCSize size = node->getContentSize();
    cocos2d::CCEGLView* view = mHost->page().renderer()->view();
    const cocos2d::CCRect& area = view->getViewPortRect();
    float left = 0, right = 0, bottom = 0, top = 0;
    bool first = true;
    // All four corners are converted because a rotated or mirrored node can have its extremes at
    // any of them.
    for (const auto& corner : {cocos2d::CCPoint(0, 0), cocos2d::CCPoint(size.width, 0),
                               cocos2d::CCPoint(0, size.height), cocos2d::CCPoint(size.width, size.height)}) {
      const cocos2d::CCPoint world = node->convertToWorldSpace(corner);
      const float x = area.origin.x + world.x * view->getScaleX();
      const float y = area.origin.y + world.y * view->getScaleY();
      left = first ? x : std::min(left, x);
      right = first ? x : std::max(right, x);
      bottom = first ? y : std::min(bottom, y);
      top = first ? y : std::max(top, y);
      first = false;
    }
    drawn = Drawn{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(bottom)),
                  static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(top - bottom))};
  });
  return drawn;
}

// The mouse counts y from the top and the view from the bottom: in a frame 720 high, a point drawn
// at height 100 becomes y = 620.
cocos2d::CCPoint GameSession::windowPoint(const std::function<cocos2d::CCPoint()>& world) {
  cocos2d::CCPoint pixel;
  onGame([&] {
    const cocos2d::CCPoint point = world();
    cocos2d::CCEGLView* view = mHost->page().renderer()->view();
    const cocos2d::CCRect& area = view->getViewPortRect();
    const float frameHeight = view->getFrameSize().height;
    pixel = cocos2d::CCPoint(area.origin.x + point.x * view->getScaleX(),
                             frameHeight - (area.origin.y + point.y * view->getScaleY()));
  });
  return pixel;
}

bool GameSession::mouseDrag(const std::vector<cocos2d::CCPoint>& path, float step) {
  if (path.empty()) return false;
  const auto at = [](const cocos2d::CCPoint& p) { return std::pair{static_cast<int>(p.x), static_cast<int>(p.y)}; };
  mHost->mouse(SDL_MOUSEBUTTONDOWN, at(path[0]).first, at(path[0]).second);
  if (!mHost->runFrames(1)) return false;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const cocos2d::CCPoint from = path[i - 1];
    const cocos2d::CCPoint to = path[i];
    // Each leg is cut so that no move exceeds step, which must be above zero: 100 pixels with a
    // step of 30 gives 4 moves of 25. A leg of no length still gets one move.
    const int steps = std::max(1, static_cast<int>(std::ceil(from.getDistance(to) / step)));
    for (int k = 1; k <= steps; ++k) {
      const cocos2d::CCPoint p = from + (to - from) * (static_cast<float>(k) / steps);
      mHost->mouse(SDL_MOUSEMOTION, at(p).first, at(p).second);
      // A frame after each move lets the game see the drag as a path, not a jump.
      if (!mHost->runFrames(1)) return false;
    }
  }
  mHost->mouse(SDL_MOUSEBUTTONUP, at(path.back()).first, at(path.back()).second);
  return mHost->runFrames(1);
}

// Clicks the centre of the node's box. Press and release are flushed together without running a
// frame, so the caller runs the frames in which the game reacts.
bool GameSession::clickNode(const std::function<cocos2d::CCNode*()>& find) {
  const std::optional<Drawn> drawn = drawnArea(find);
  cocos2d::CCSize frame;
  onGame([&] { frame = mHost->page().renderer()->view()->getFrameSize(); });
  if (!drawn) return false;
  const float x = drawn->left + drawn->width / 2.0f;
  const float y = frame.height - (drawn->bottom + drawn->height / 2.0f);
  // A centre on or outside the frame's edge cannot be clicked, so the call fails without sending
  // any input.
  if (x <= 0 || y <= 0 || x >= frame.width || y >= frame.height) return false;
  mHost->mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y));
  mHost->mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y));
  return mHost->page().flushInput();
}

bool GameSession::sceneSwitching() {
  cocos2d::CCScene* running = cocos2d::CCDirector::sharedDirector()->getRunningScene();
  return running && running->getNodeType() == cocos2d::kCCNodeTypeTransitionScene;
}

cocos2d::testing_support::RgbaImage GameSession::picture() {
  cocos2d::testing_support::RgbaImage image;
  image.pixels = mHost->readPixels(image.width, image.height);
  return image;
}

// Only the viewport is searched, so bars around it do not count as black. The picture is saved
// before measuring, so it is there whatever the result.
double GameSession::blackInDesignArea(const std::string& name) {
  const auto image = picture();
  cocos2d::CCRect area;
  onGame([&] { area = mHost->page().renderer()->view()->getViewPortRect(); });
  keepPicture(image, name);
  return largestBlackBlock(image, static_cast<int>(area.origin.x), static_cast<int>(area.origin.y),
                           static_cast<int>(area.size.width), static_cast<int>(area.size.height));
}

void GameSession::keepPicture(const cocos2d::testing_support::RgbaImage& image, const std::string& name) {
  // Pictures are written only when the variable names a folder. The size in the name keeps runs at
  // different resolutions apart.
  if (const char* dir = std::getenv("VELTRAX_SHOTS_DIR")) {
    cocos2d::testing_support::savePng(
        image, std::string(dir) + "/" + name + "-" + std::to_string(image.width) + "x" + std::to_string(image.height) + ".png");
  }
}

bool runOnScreen() {
  return currentGameLayer && currentGameLayer->entered &&
         currentGameLayer->getParent() == cocos2d::CCDirector::sharedDirector()->getRunningScene();
}

// Returns the share of the whole image, not of the searched rectangle, which must lie inside the
// image.
double largestBlackBlock(const cocos2d::testing_support::RgbaImage& image, int left, int bottom, int width,
                         int height) {
  if (image.empty() || width <= 0 || height <= 0) return 0.0;
  // Largest all-black rectangle: per row, the heights of black columns
  // ending there, and the largest rectangle under that histogram.
  std::vector<int> run(static_cast<std::size_t>(width), 0);
  // Holds column indexes whose heights strictly rise from bottom to top of the stack.
  std::vector<int> stack;
  long best = 0;
  for (int y = bottom; y < bottom + height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = image.at(left + x, y);
      const bool black = p[0] < 4 && p[1] < 4 && p[2] < 4;
      run[x] = black ? run[x] + 1 : 0;
    }
    stack.clear();
    for (int x = 0; x <= width; ++x) {
      // The extra column of height 0 past the end forces out everything still on the stack.
      const int h = x < width ? run[x] : 0;
      // A lower or equal column ends the taller ones. Heights 2, 3, 1: at x = 2 the 3 closes with
      // area 3, then the 2 reaches back to column 0 with area 4, the largest.
      while (!stack.empty() && run[stack.back()] >= h) {
        const int top = run[stack.back()];
        stack.pop_back();
        const int from = stack.empty() ? 0 : stack.back() + 1;
        best = std::max(best, static_cast<long>(top) * (x - from));
      }
      if (x < width) stack.push_back(x);
    }
  }
  return static_cast<double>(best) / (static_cast<double>(image.width) * image.height);
}

}  // namespace veltrax_test
