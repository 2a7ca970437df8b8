#pragma once
// Made by the frame loop on its first run, with the context current: the
// game's application object and the engine view, started once.
#include <functional>
#include <memory>

namespace cocos2d {

class CCApplication;
class CCEGLView;
class OverlayRenderer;

// Makes the application object; the game's AppDelegate unless a benchmark
// or test brings its own.
using ApplicationFactory = std::function<std::unique_ptr<CCApplication>()>;

class Cocos2dRenderer {
 public:
  Cocos2dRenderer(int width, int height, const ApplicationFactory& makeApplication = {});
  ~Cocos2dRenderer();
  Cocos2dRenderer(const Cocos2dRenderer&) = delete;
  Cocos2dRenderer& operator=(const Cocos2dRenderer&) = delete;

  CCApplication* delegate() const { return mDelegate.get(); }
  CCEGLView* view() const { return mView.get(); }
  // Draws the ad overlay after the engine's frame (game thread).
  OverlayRenderer& overlay();

  int width;
  int height;
  int orientation = 0;

 private:
  // The view outlives the delegate: the game may touch it while it shuts down.
  std::unique_ptr<CCEGLView> mView;
  std::unique_ptr<CCApplication> mDelegate;
  // Its nodes go before the engine does.
  std::unique_ptr<OverlayRenderer> mOverlay;
};

}  // namespace cocos2d
