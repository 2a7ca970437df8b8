#include "winrt/HeadlessGameHost.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cstring>

#include "cocos2d.h"
#include "foundation/HostBridge.h"
#include "foundation/LoadTask.h"
#include "foundation/SaveFile.h"
#include "host/HeadlessHost.h"
#include "menus/MainMenuLayer.h"
#include "gameplay/ShareResult.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/Overlay.h"
#include "platform/WindowEvents.h"
#include "winrt/App.h"
#include "winrt/Cocos2dRenderer.h"
#include "foundation/DeviceFamily.h"
#include "winrt/HostAds.h"
#include "winrt/OverlayRenderer.h"
#include "winrt/WindowsTools.h"

using namespace cocos2d;

HeadlessGameHost::HeadlessGameHost(Options options) : mOptions(options) {
  platform::gameThreadQueue().attachToCurrentThread();
  platform::uiDispatcher().attachToCurrentThread();
  // Shares reach the platform services as the window sends them; with no
  // share target installed they are recorded.
  WindowsTools::getInstance()->setShareTarget(nullptr);
  WindowsTools::getInstance()->clearRecordedShares();
  setShareHandler([](const ShareRequest& request) {
    WindowsTools::getInstance()->presentShare(request.title, request.text, true, true);
  });
}

HeadlessGameHost::~HeadlessGameHost() { close(); }

bool HeadlessGameHost::open() {
  mContext = HeadlessGLContext::create(mOptions.width, mOptions.height, &mError);
  if (!mContext) {
    if (mError.empty()) mError = "no headless GL context";
    return false;
  }
  // Still quads come from copies on the software rasteriser, as in the window.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  CCQuadBatcher::sharedBatcher().setCopiesStillQuads(renderer && std::strstr(renderer, "llvmpipe"));
  setHostQuitHandler([this] { requestQuit(); });
  // As the window's launch does: the surface's size, the ad networks the
  // configuration names (the library initialised on the UI thread, this
  // one), then the game.
  platform::windowSizeChanged().raise(platform::WindowSize{double(mOptions.width), double(mOptions.height)});
  if (mOptions.configureAds) configureAdLibrary(hostAds(), getDeviceFamily());
  mRenderer = std::make_unique<Cocos2dRenderer>(mOptions.width, mOptions.height);
  if (!CCDirector::sharedDirector()->getRunningScene() && !CCDirector::sharedDirector()->getNextScene()) {
    mError = "start-up made no first scene";
    return false;
  }
  return true;
}

bool HeadlessGameHost::pumpEvents() {
  platform::uiDispatcher().drain();
  return !mQuit;
}

bool HeadlessGameHost::presentFrame() {
  if (!isOpen()) return false;
  runFrame(true);
  return true;
}

void HeadlessGameHost::skipFrame() {
  if (isOpen()) runFrame(false);
}

void HeadlessGameHost::runFrame(bool draw) {
  CCDirector* director = CCDirector::sharedDirector();
  director->setDrawingEnabled(draw);
  director->setDrawOnlyDamage(mOptions.drawOnlyDamage);
  // Nothing here waits for a wanted frame: the frame's start is not read.
  director->runFixedStepFrame(mOptions.frameTime);
  if (!draw) return;
  drawOverlayAndFinish();
}

void HeadlessGameHost::redrawWhole() {
  if (!isOpen()) return;
  CCDirector::sharedDirector()->drawSceneWhole();
  drawOverlayAndFinish();
}

void HeadlessGameHost::drawOverlayAndFinish() {
  // The ad overlay (house-ad banners and videos) over the game.
  mRenderer->overlay().draw(platform::overlaySnapshot(), mOptions.width, mOptions.height, platform::clock().now());
  // Drawn over the frame outside the engine's damage: the next is drawn whole.
  if (mRenderer->overlay().viewCount() > 0) CCDirector::sharedDirector()->forgetDrawnFrame();
  // A drawn frame is finished as the window's buffer swap finishes it;
  // without that the software rasteriser queues frame after frame and
  // holds their memory.
  glFinish();
}

std::vector<unsigned char> HeadlessGameHost::readPixels() {
  return mContext ? mContext->readPixels() : std::vector<unsigned char>{};
}

void HeadlessGameHost::close() {
  setShareHandler(nullptr);
  if (mRenderer) {
    SaveFile::finishPendingWork(std::chrono::seconds(10));
    CCDirector::sharedDirector()->setDrawingEnabled(true);
    releaseMenuScenes();
    // The application's programs go while the context still exists.
    mRenderer.reset();
    CCDirector::purgeSharedDirector();
    CCPoolManager::sharedPoolManager()->pop();
    releasePreloadedResources();
    CocosDenshion::SimpleAudioEngine::end();
  }
  setHostQuitHandler(nullptr);
  mContext.reset();
}
