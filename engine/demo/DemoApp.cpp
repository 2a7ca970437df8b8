/*
 * Brings the demo up and pauses it with the window. Launching binds the view, fixes the design
 * size, builds the first screen and then starts the sound; a missing view or screen ends it with
 * false before any scene runs. The background and foreground handlers stop and restart animation
 * and music as a pair.
 */
#include "DemoApp.h"

#include "DemoUi.h"
#include "audio/SimpleAudioEngine.h"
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
  // A 2:1 window is clamped to 16:9, giving a design width of about 853; a square one is clamped
  // to 4:3, giving 640.
  const float aspect = clampf(frame.width / frame.height, 4.0f / 3.0f, 16.0f / 9.0f);
  view->setDesignResolutionSize(aspect * 480.0f, 480.0f, kResolutionShowAll);
  director->setAnimationInterval(1.0 / 60.0);

  CCScene* scene = createScreen(m_firstScreen);
  if (!scene) {
    CCLog("demo: the first screen could not be built");
    return false;
  }
  director->runWithScene(scene);
  // Without a sound device the audio engine stays silent; nothing to check.
  CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kClickSound);
  CocosDenshion::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(kMenuMusic, true);
  return true;
}

void DemoApp::applicationDidEnterBackground() {
  CCDirector::sharedDirector()->stopAnimation();
  CocosDenshion::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void DemoApp::applicationWillEnterForeground() {
  CCDirector::sharedDirector()->startAnimation();
  CocosDenshion::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

}  // namespace veltrax_demo
