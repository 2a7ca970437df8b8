#include "winrt/Cocos2dRenderer.h"

#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "foundation/AppDelegate.h"
#include "foundation/HostBridge.h"
#include "winrt/OverlayRenderer.h"

namespace cocos2d {

Cocos2dRenderer::Cocos2dRenderer(int width_, int height_, const ApplicationFactory& makeApplication)
    : width(width_), height(height_) {
  if (makeApplication) {
    mDelegate = makeApplication();
  } else {
    mDelegate = std::make_unique<AppDelegate>();
  }
  mView.reset(CCEGLView::create(static_cast<float>(width), static_cast<float>(height)));
  mView->setViewName("Cocos2d-x");
  // The director's end takes the host's one quit path.
  mView->setEndHandler([] { requestHostQuit(); });
  // The engine view on Linux takes no dispatcher or panel: the host posts
  // to the UI thread through the platform layer.
  CCApplication::sharedApplication()->run();
}

Cocos2dRenderer::~Cocos2dRenderer() {
  mOverlay.reset();
  mDelegate.reset();
}

OverlayRenderer& Cocos2dRenderer::overlay() {
  if (!mOverlay) mOverlay = std::make_unique<OverlayRenderer>();
  return *mOverlay;
}

}  // namespace cocos2d
