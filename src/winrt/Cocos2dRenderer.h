#pragma once
// Made by the frame loop on its first run, with the context current: the
// game's application object and the engine view, started once.
#include <memory>

class AppDelegate;

namespace cocos2d {

class CCEGLView;

class Cocos2dRenderer {
 public:
  Cocos2dRenderer(int width, int height);
  ~Cocos2dRenderer();
  Cocos2dRenderer(const Cocos2dRenderer&) = delete;
  Cocos2dRenderer& operator=(const Cocos2dRenderer&) = delete;

  AppDelegate* delegate() const { return mDelegate.get(); }
  CCEGLView* view() const { return mView.get(); }

  int width;
  int height;
  int orientation = 0;

 private:
  // The view outlives the delegate: the game may touch it while it shuts down.
  std::unique_ptr<CCEGLView> mView;
  std::unique_ptr<AppDelegate> mDelegate;
};

}  // namespace cocos2d
