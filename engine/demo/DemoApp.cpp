#include "DemoApp.h"

#include "DemoScene.h"
#include "base/CCCommon.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"

namespace veltrax_demo {

using namespace cocos2d;

bool DemoApp::applicationDidFinishLaunching() {
  CCDirector* director = CCDirector::sharedDirector();
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  if (!view) {
    CCLog("demo: no view to run in");
    return false;
  }
  director->setOpenGLView(view);

  // Height 480; the width follows the window within 4:3 .. 16:9.
  const CCSize frame = view->getFrameSize();
  const float aspect = clampf(frame.width / frame.height, 4.0f / 3.0f, 16.0f / 9.0f);
  view->setDesignResolutionSize(aspect * 480.0f, 480.0f, kResolutionShowAll);
  director->setAnimationInterval(1.0 / 60.0);

  DemoScene* scene = DemoScene::create();
  if (!scene) {
    CCLog("demo: the demo scene could not be built");
    return false;
  }
  director->runWithScene(scene);
  return true;
}

void DemoApp::applicationDidEnterBackground() { CCDirector::sharedDirector()->stopAnimation(); }

void DemoApp::applicationWillEnterForeground() { CCDirector::sharedDirector()->startAnimation(); }

}  // namespace veltrax_demo
