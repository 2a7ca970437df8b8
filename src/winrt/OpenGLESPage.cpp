#include "winrt/OpenGLESPage.h"

#include <cassert>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "gl/CCQuadBatcher.h"
#include "foundation/AppDelegate.h"
#include "foundation/DeviceFamily.h"
#include "gameplay/ShareResult.h"
#include "input/InputEvents.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "platform/Error.h"
#include "platform/Lifecycle.h"
#include "platform/Overlay.h"
#include "platform/WindowEvents.h"
#include "winrt/Cocos2dRenderer.h"
#include "winrt/FrameGate.h"
#include "winrt/HostAds.h"
#include "winrt/HostInput.h"
#include "winrt/OverlayRenderer.h"
#include "winrt/WindowsTools.h"

namespace cocos2d {

namespace lockorder {
namespace {
thread_local bool panelHeld = false;
}
void noteSurfaceLock() {
#ifndef NDEBUG
  // Taking the surface lock under the panel lock can deadlock with the loop.
  if (panelHeld) {
    platform::debugOutput("lock order violated: renderSurfaceLock taken under panelSizeLock");
    std::abort();
  }
#endif
}
void notePanelLocked(bool held) { panelHeld = held; }
}  // namespace lockorder

namespace {

constexpr float kRebuildDelay = 0.33f;
constexpr float kBannerBlockHeight = 480.0f;

// panelSizeLock with the lock-order bookkeeping.
class PanelLock {
 public:
  explicit PanelLock(std::mutex& mutex) : mLock(mutex) { lockorder::notePanelLocked(true); }
  ~PanelLock() { lockorder::notePanelLocked(false); }
  void unlock() {
    lockorder::notePanelLocked(false);
    mLock.unlock();
  }

 private:
  std::unique_lock<std::mutex> mLock;
};

void logException(const std::string& message) { platform::debugOutput("WinRT Exception: " + message); }

void requireNonNegative(double width, double height) {
  if (width < 0 || height < 0) {
    throw platform::PlatformError(platform::ErrorCode::InvalidArgument, "The parameter is incorrect.");
  }
}

}  // namespace

OpenGLESPage::OpenGLESPage(PageOptions options)
    : mOptions(options),
      egl(options.egl),
      mScale(options.scale > 0 ? options.scale : 1.0),
      mOrientation(options.orientation),
      mInteractionMode(options.interactionMode),
      mViewState(options.viewState) {
  requireNonNegative(options.panel.pixelWidth, options.panel.pixelHeight);
  mPanelSize = CCSize(static_cast<float>(options.panel.pixelWidth / mScale),
                      static_cast<float>(options.panel.pixelHeight / mScale));
  if (mScale != 1.0) {
    mUseRenderSize = true;
    mRenderSize = CCSize(static_cast<float>(options.panel.pixelWidth),
                         static_cast<float>(options.panel.pixelHeight));
  }
  mInputQueue = std::make_unique<platform::Dispatcher>("input");
  platform::Dispatcher* queue = mInputQueue.get();
  inputLoop = platform::runWorkItem(
      [queue](const platform::CancellationToken& token) {
        queue->attachToCurrentThread();
        while (!token.cancelRequested()) {
          if (queue->waitForWork(std::chrono::milliseconds(50))) queue->drain();
        }
      },
      true);
  // The game runs without video events when the ad library is missing.
  try {
    if (hostAds().subscribeVideoFinished) hostAds().subscribeVideoFinished([] {});
  } catch (const std::exception& error) {
    logException(error.what());
  }
}

OpenGLESPage::~OpenGLESPage() {
  inputLoop.cancel();
  inputLoop.wait();
  stopFrameLoop();
  {
    lockorder::noteSurfaceLock();
    std::lock_guard lock(renderSurfaceLock);
    destroyRenderSurface();
  }
  mRendererPtr = nullptr;
  mRenderer.reset();
}

// ---- Surface ----

void OpenGLESPage::createRenderSurface() {
  if (!egl || mRenderSurface != EGL_NO_SURFACE) return;
  std::optional<CCSize> size;
  RenderPanel panel;
  {
    PanelLock lock(panelSizeLock);
    if (mUseRenderSize) size = mRenderSize;
    panel = mOptions.panel;
  }
  mRenderSurface = egl->createSurface(&panel, size);
  ++mSurfacesCreated;
}

void OpenGLESPage::destroyRenderSurface() {
  if (egl && egl->display != EGL_NO_DISPLAY && mRenderSurface != EGL_NO_SURFACE) {
    egl->destroySurface(mRenderSurface);
  }
  mRenderSurface = EGL_NO_SURFACE;
}

EGLSurface OpenGLESPage::renderSurface() const {
  // The loop holds the surface lock for its whole run; the handle itself
  // only changes with the loop stopped, so reading it is safe here.
  return mRenderSurface;
}

void OpenGLESPage::rebuildSurfaceNow() {
  stopFrameLoop();
  {
    lockorder::noteSurfaceLock();
    std::lock_guard lock(renderSurfaceLock);
    destroyRenderSurface();
    createRenderSurface();
  }
  startFrameLoop();
}

void OpenGLESPage::rebuildRenderSurface() { rebuildSurfaceNow(); }

void OpenGLESPage::recoverFromDeviceLoss() {
  stopFrameLoop();
  {
    lockorder::noteSurfaceLock();
    std::lock_guard lock(renderSurfaceLock);
    destroyRenderSurface();
    if (egl) egl->reset();
    createRenderSurface();
  }
  ++mRecoveries;
  // Every GL object died with the old context: the next run rebuilds them
  // before it draws.
  if (mRendererPtr.load()) mContextRecreated = true;
  startFrameLoop();
}

void OpenGLESPage::scheduleRebuild() {
  // Caller holds panelSizeLock. A new request restarts the countdown.
  rebuildCountdown = kRebuildDelay;
  rebuildPending = true;
}

// ---- Frame loop ----

bool OpenGLESPage::isFrameLoopRunning() const {
  return mLoopActive.load();
}

void OpenGLESPage::startFrameLoop() {
  std::lock_guard lock(mLoopMutex);
  if (mLoopActive) return;
  // A run that has just ended may still be returning from its body.
  frameLoop.wait();
  {
    std::lock_guard gate(mGateMutex);
    mBackgroundRequested = false;
    mBackgroundDone = false;
    // Frames granted to a run that has ended are not carried over.
    mFramePermits = 0;
    mLoopActive = true;
  }
  frameLoop = platform::runWorkItem(
      [this](const platform::CancellationToken& token) { runFrameLoop(token); }, true);
}

void OpenGLESPage::stopFrameLoop() {
  platform::WorkItem loop;
  {
    std::lock_guard lock(mLoopMutex);
    loop = frameLoop;
  }
  loop.cancel();
  wakeLoop();
  loop.wait();
  std::lock_guard gate(mGateMutex);
  // A run cancelled before it started never clears this itself.
  mLoopActive = false;
}

void OpenGLESPage::wakeLoop() {
  std::lock_guard gate(mGateMutex);
  mGate.notify_all();
}

OpenGLESPage::Target OpenGLESPage::readTargetSize() {
  PanelLock lock(panelSizeLock);
  const CCSize size = mUseRenderSize ? mRenderSize : mPanelSize;
  return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

bool OpenGLESPage::waitForFrame(const platform::CancellationToken& token) {
  std::unique_lock gate(mGateMutex);
  for (;;) {
    if (token.cancelRequested()) return false;
    if (mBackgroundRequested || !mBetweenFrames.empty()) return true;
    if (mOptions.virtualClock) {
      if (mFramePermits > 0) {
        --mFramePermits;
        return true;
      }
      mGate.wait(gate);
      continue;
    }
    // No frame starts before the animation interval has passed since the
    // last one, whatever the display's refresh rate, except one the game
    // asked for to end a wait on time.
    CCDirector* director = CCDirector::sharedDirector();
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    const FrameStart start =
        nextFrameStart(std::chrono::steady_clock::now(), mNextFrameAt, director->frameWantedAt(), interval);
    mNextFrameAt = start.nextRegular;
    if (start.startNow) return true;
    mGate.wait_until(gate, start.waitUntil);
  }
}

void OpenGLESPage::renderFrame() {
  CCDirector* director = CCDirector::sharedDirector();
  if (mOptions.virtualClock) {
    director->drawFrame(director->getAnimationInterval());
  } else {
    mRenderer->view()->Render();
  }
  // The ad overlay sits above everything the game drew.
  const platform::WindowSize bounds = platform::windowBounds();
  mRenderer->overlay().draw(platform::overlaySnapshot(), bounds.width, bounds.height, platform::clock().now());
}

OpenGLES::FrameRows OpenGLESPage::presentedRows(unsigned int framesBefore) {
  CCDirector* director = CCDirector::sharedDirector();
  OpenGLES::FrameRows rows;
  if (mRenderer->overlay().viewCount() > 0) {
    // The overlay is drawn over the whole frame, outside the engine's damage:
    // shown whole, and the next frame is drawn whole under it.
    director->forgetDrawnFrame();
    return rows;
  }
  if (!director->drawsOnlyDamage()) return rows;
  const CCFrameDamage& damage = director->lastFrameDamage();
  if (director->getTotalFrames() == framesBefore || damage.kind == CCFrameDamage::Kind::None) {
    rows.changed = false;
  } else if (damage.kind == CCFrameDamage::Kind::Region) {
    rows.whole = false;
    rows.firstRow = static_cast<int>(damage.box.y0);
    rows.endRow = static_cast<int>(damage.box.y1);
  }
  return rows;
}

void OpenGLESPage::runFrameLoop(const platform::CancellationToken& token) {
  lockorder::noteSurfaceLock();
  std::unique_lock surfaceLock(renderSurfaceLock);
  ++mLoopRuns;
  struct EndNotice {
    OpenGLESPage* page;
    ~EndNotice() {
      if (page->egl && page->egl->display != EGL_NO_DISPLAY) {
        eglMakeCurrent(page->egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      {
        std::lock_guard gate(page->mGateMutex);
        page->mLoopActive = false;
      }
      page->wakeLoop();
    }
  } endNotice{this};

  platform::gameThreadQueue().attachToCurrentThread();
  try {
    if (egl) egl->makeCurrent(mRenderSurface);
  } catch (const platform::PlatformError& error) {
    // The loop stays stopped until the next start request.
    logException(error.message());
    return;
  }
  // A window presents once per refresh; the frame gate keeps 60 per second
  // on faster displays.
  if (egl && !mOptions.virtualClock) eglSwapInterval(egl->display, 1);

  Target target = readTargetSize();
  if (!mRenderer) {
    mRenderer = std::make_shared<Cocos2dRenderer>(target.width, target.height, mOptions.makeApplication);
    mRendererPtr = mRenderer.get();
    PanelLock lock(panelSizeLock);
    mRenderer->view()->setPanelSize(mPanelSize);
    mRenderer->view()->setRenderSize(mRenderSize);
  } else if (mContextRecreated.exchange(false)) {
    CCDirector::sharedDirector()->onGLContextRecreated();
  }
  if (mForegroundPending.exchange(false)) mRenderer->delegate()->applicationWillEnterForeground();
  // Frames through shared memory are drawn into a framebuffer that keeps its
  // pixels: only what changed is drawn and presented.
  CCDirector* director = CCDirector::sharedDirector();
  const bool sharedMemory = egl && egl->presentation(mRenderSurface) == Presentation::SharedMemory;
  director->setDrawOnlyDamage(sharedMemory);
  // Large still quads come from copies there too (the framebuffer's size is known to follow the frame).
  CCQuadBatcher::sharedBatcher().setCopiesStillQuads(sharedMemory);
  director->forgetDrawnFrame();
  unsigned int framebufferGeneration = egl ? egl->framebufferGeneration() : 0;

  while (waitForFrame(token)) {
    std::vector<std::function<void()>> betweenFrames;
    bool background = false;
    {
      std::lock_guard gate(mGateMutex);
      betweenFrames.swap(mBetweenFrames);
      background = mBackgroundRequested;
    }
    for (auto& fn : betweenFrames) fn();
    if (!betweenFrames.empty()) wakeLoop();
    if (background) {
      // Hidden: save at a frame boundary, then let the UI thread stop us.
      mRenderer->delegate()->applicationDidEnterBackground();
      std::lock_guard gate(mGateMutex);
      mBackgroundRequested = false;
      mBackgroundDone = true;
      mGate.notify_all();
      return;
    }
    if (!betweenFrames.empty()) continue;

    platform::gameThreadQueue().drain();
    // Keys that arrive while the frame runs wait for the next one.
    HostInput::instance().beginFrame();

    target = readTargetSize();
    if (target.width != mRenderer->width || target.height != mRenderer->height) {
      mRenderer->width = target.width;
      mRenderer->height = target.height;
      mRenderer->view()->UpdateForWindowSizeChange(static_cast<float>(target.width),
                                                  static_cast<float>(target.height));
    }
    int orientation;
    {
      PanelLock lock(panelSizeLock);
      orientation = mOrientation;
    }
    if (orientation != mRenderer->orientation) {
      mRenderer->orientation = orientation;
      mRenderer->view()->UpdateOrientation(orientation);
    }

    if (egl && egl->framebufferGeneration() != framebufferGeneration) {
      framebufferGeneration = egl->framebufferGeneration();
      director->forgetDrawnFrame();
    }
    const unsigned int framesBefore = director->getTotalFrames();
    renderFrame();
    const OpenGLES::FrameRows rows = presentedRows(framesBefore);

    if (egl && egl->swapBuffers(mRenderSurface, rows) != EGL_TRUE) {
      // A lost device: recover on the UI thread once this run has ended.
      platform::uiDispatcher().runAsync(platform::DispatcherPriority::High, [this] {
        // Without a display the game cannot draw; it stays stopped and says why.
        try {
          recoverFromDeviceLoss();
        } catch (const platform::PlatformError& error) {
          logException(error.message());
        }
      });
      return;
    }
    bool rebuild = false;
    {
      PanelLock lock(panelSizeLock);
      if (rebuildCountdown > 0) {
        CCDirector* director = CCDirector::existingDirector();
        rebuildCountdown -= director ? director->getDeltaTime() : 0.1f;
        if (rebuildCountdown <= 0 && rebuildPending) {
          rebuildPending = false;
          rebuild = true;
        }
      }
    }
    if (rebuild) {
      platform::uiDispatcher().runAsync(platform::DispatcherPriority::High, [this] {
        try {
          rebuildRenderSurface();
        } catch (const platform::PlatformError& error) {
          logException(error.message());
        }
      });
    }
    // A frame counts as done only after its own bookkeeping, so a size
    // change made once the frame is reported restarts the countdown cleanly
    // and is never shortened by the frame before it.
    ++mFramesRendered;
    wakeLoop();
  }
}

bool OpenGLESPage::runFrames(int count, std::chrono::milliseconds timeout) {
  const unsigned goal = mFramesRendered.load() + static_cast<unsigned>(count);
  std::unique_lock gate(mGateMutex);
  mFramePermits += count;
  mGate.notify_all();
  return mGate.wait_for(gate, timeout, [&] {
    return mFramesRendered.load() >= goal || !mLoopActive;
  }) && mFramesRendered.load() >= goal;
}

bool OpenGLESPage::runOnGameThread(std::function<void()> fn, std::chrono::milliseconds timeout) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::unique_lock gate(mGateMutex);
  mBetweenFrames.push_back([fn = std::move(fn), done] {
    fn();
    done->store(true);
  });
  mGate.notify_all();
  return mGate.wait_for(gate, timeout, [&] {
    return done->load() || !mLoopActive;
  }) && done->load();
}

// ---- Window events ----

void OpenGLESPage::onLoaded() {
  {
    lockorder::noteSurfaceLock();
    std::unique_lock lock(renderSurfaceLock, std::try_to_lock);
    // A running loop holds the lock and already has its surface.
    if (lock.owns_lock()) createRenderSurface();
  }
  startFrameLoop();
  // Keys and pads: set up on the game thread, where the key state lives.
  HostInput::instance().postInitialize();
  // The result screen's shares reach the platform services, on the UI thread.
  setShareHandler([](const ShareRequest& request) {
    WindowsTools::getInstance()->presentShare(request.title, request.text, true, true);
  });
  // Purchases an earlier run paid for but never finished.
  WindowsTools::getInstance()->runOnUIThread([] { WindowsTools::getInstance()->checkUnfulfilledConsumables(); });
  mLoaded = true;
  // Listeners outside the engine (the ad overlay) learn the first size too.
  CCSize panel;
  {
    PanelLock lock(panelSizeLock);
    panel = mPanelSize;
  }
  platform::windowSizeChanged().raise(platform::WindowSize{panel.width, panel.height});
}

void OpenGLESPage::onVisibilityChanged(bool visible) {
  if (visible) {
    if (!mHidden) return;
    mHidden = false;
    platform::resuming().raise();
    if (mRendererPtr.load() && !isFrameLoopRunning()) mForegroundPending = true;
    if (mRenderSurface != EGL_NO_SURFACE) startFrameLoop();
    return;
  }
  if (mHidden) return;
  mHidden = true;
  if (isFrameLoopRunning()) {
    std::unique_lock gate(mGateMutex);
    mBackgroundRequested = true;
    mGate.notify_all();
    mGate.wait(gate, [&] {
      return mBackgroundDone || !mLoopActive;
    });
    const bool done = mBackgroundDone;
    gate.unlock();
    stopFrameLoop();
    // The loop ended on its own before the boundary: no frame can overlap now.
    if (!done && mRendererPtr.load()) mRendererPtr.load()->delegate()->applicationDidEnterBackground();
  } else if (mRendererPtr.load() && !mForegroundPending) {
    mRendererPtr.load()->delegate()->applicationDidEnterBackground();
  }
  mForegroundPending = false;
  platform::suspending().raise();
}

void OpenGLESPage::onWindowActivated(int state) {
  HostInput::instance().postFocusChange(state == kDeactivated);
}

void OpenGLESPage::onPanelSizeChanged(int pixelWidth, int pixelHeight) {
  requireNonNegative(pixelWidth, pixelHeight);
  CCSize panel;
  bool rebuildNow = false;
  {
    PanelLock lock(panelSizeLock);
    mPanelSize = CCSize(static_cast<float>(pixelWidth / mScale), static_cast<float>(pixelHeight / mScale));
    panel = mPanelSize;
    const bool changed = mOptions.panel.pixelWidth != pixelWidth || mOptions.panel.pixelHeight != pixelHeight;
    mOptions.panel.pixelWidth = pixelWidth;
    mOptions.panel.pixelHeight = pixelHeight;
    const CCSize pixels(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    // A window surface follows its window; a pbuffer has to be made again.
    const bool surfaceFollows = mOptions.panel.nativeWindow != 0;
    bool rebuild = false;
    if (mUseRenderSize && !mRenderSize.equals(pixels)) {
      mRenderSize = pixels;
      rebuild = true;
    } else if (!mUseRenderSize && !surfaceFollows && changed) {
      rebuild = true;
    }
    if (rebuild) {
      if (mRendererPtr.load()) {
        const CCSize renderSize = mRenderSize;
        Cocos2dRenderer* current = mRendererPtr.load();
        platform::gameThreadQueue().post([current, panel, renderSize] {
          current->view()->setPanelSize(panel);
          current->view()->setRenderSize(renderSize);
        });
      }
      if (getDeviceFamily() == kDeviceFamilyConsole) {
        rebuildNow = true;
      } else {
        scheduleRebuild();
      }
    }
  }
  if (rebuildNow) rebuildSurfaceNow();

  platform::windowSizeChanged().raise(platform::WindowSize{panel.width, panel.height});

  if (getDeviceFamily() == kDeviceFamilyDesktop) {
    // Banners would cover too much of a low window.
    std::optional<bool> block;
    if (!mBannerBlocked && panel.height < kBannerBlockHeight) block = true;
    if (mBannerBlocked && panel.height > kBannerBlockHeight) block = false;
    if (block) {
      mBannerBlocked = *block;
      try {
        hostAds().setBannerBlock(*block);
      } catch (const std::exception& error) {
        logException(error.what());
      }
    }
  }
}

void OpenGLESPage::onWindowSizeChanged(int interactionMode, int viewState) {
  if (interactionMode != mInteractionMode) {
    mInteractionMode = interactionMode;
    if (getDeviceFamily() == kDeviceFamilyMobile) {
      PanelLock lock(panelSizeLock);
      scheduleRebuild();
    }
  }
  // The console's overscan margins have no counterpart in a Linux window.
  mViewState = viewState;
}

void OpenGLESPage::onDpiChanged(double scale) {
  if (scale <= 0) scale = 1.0;
  {
    PanelLock lock(panelSizeLock);
    mScale = scale;
    mUseRenderSize = scale != 1.0;
    const CCSize pixels(static_cast<float>(mOptions.panel.pixelWidth),
                        static_cast<float>(mOptions.panel.pixelHeight));
    mRenderSize = mUseRenderSize ? pixels : CCSize(0, 0);
    mPanelSize = CCSize(static_cast<float>(pixels.width / scale), static_cast<float>(pixels.height / scale));
    if (mRendererPtr.load()) {
      Cocos2dRenderer* current = mRendererPtr.load();
      const CCSize panel = mPanelSize;
      const CCSize renderSize = mRenderSize;
      platform::gameThreadQueue().post([current, panel, renderSize] {
        current->view()->setPanelSize(panel);
        current->view()->setRenderSize(renderSize);
      });
    }
  }
  rebuildSurfaceNow();
}

void OpenGLESPage::onOrientationChanged(int orientation) {
  PanelLock lock(panelSizeLock);
  mOrientation = orientation;
}

CCSize OpenGLESPage::panelSize() const {
  PanelLock lock(panelSizeLock);
  return mPanelSize;
}

CCSize OpenGLESPage::renderSize() const {
  PanelLock lock(panelSizeLock);
  return mRenderSize;
}

bool OpenGLESPage::useRenderSize() const {
  PanelLock lock(panelSizeLock);
  return mUseRenderSize;
}

// ---- Input ----

void OpenGLESPage::onBackRequested(bool& handled) {
  bool promotionVisible = false;
  try {
    promotionVisible = hostAds().isCrossPromotionVisible && hostAds().isCrossPromotionVisible();
  } catch (const std::exception& error) {
    logException(error.what());
    promotionVisible = false;
  }
  // While the promotion dialog is open the event stays with the dialog.
  if (handled || promotionVisible) return;
  handled = true;
  if (Cocos2dRenderer* current = mRendererPtr.load()) {
    current->view()->QueueEvent(std::make_shared<KeyboardEvent>(Cocos2dKeyEvent::Back));
  }
}

void OpenGLESPage::postPointer(PointerEventType type, int pointerId, float x, float y) {
  mInputQueue->post([this, type, pointerId, x, y] { onPointer(type, pointerId, x, y); });
}

void OpenGLESPage::postWheel(float x, float y, float notchesX, float notchesY) {
  mInputQueue->post([this, x, y, notchesX, notchesY] {
    // Like a touch, a turn before the game has started is dropped.
    if (Cocos2dRenderer* current = mRendererPtr.load())
      current->view()->QueueEvent(std::make_shared<WheelEvent>(x, y, notchesX, notchesY));
  });
}

bool OpenGLESPage::flushInput(std::chrono::milliseconds timeout) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  mInputQueue->post([done] { done->store(true); });
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done->load() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done->load();
}

void OpenGLESPage::onPointer(PointerEventType type, int pointerId, float x, float y) {
  // Before the game has started there is no one to tell.
  Cocos2dRenderer* current = mRendererPtr.load();
  if (!current) return;
  current->view()->QueuePointerEvent(type, PointerEventArgs{pointerId, x, y});
}

}  // namespace cocos2d
