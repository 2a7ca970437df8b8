#pragma once
// The game's page: the render surface on the window, the frame loop on the
// game thread, and the window's lifecycle, size, DPI and input events.
//
// Threads: every handler runs on the UI thread (the main thread), the frame
// loop on its own long-running work item, pointer events on the input
// thread. Locks: renderSurfaceLock before panelSizeLock, never the reverse.
#include <EGL/egl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "base/CCGeometry.h"
#include "platform/Dispatcher.h"
#include "platform/WorkItem.h"
#include "winrt/OpenGLES.h"

namespace cocos2d {

class Cocos2dRenderer;
enum class PointerEventType : int;

struct PageOptions {
  OpenGLES* egl = nullptr;  // null: no surface is ever made
  RenderPanel panel;        // the window and its size in physical pixels
  double scale = 1.0;       // logical DPI / 96
  int orientation = 0;
  int interactionMode = 0;  // 0 mouse, 1 touch
  int viewState = 0;
  // Headless: each frame advances a virtual clock by the animation interval
  // without sleeping, and frames run only when runFrames grants them.
  bool virtualClock = false;
  // The application object the renderer makes (default: the game's).
  std::function<std::unique_ptr<class CCApplication>()> makeApplication;
};

// Activation states of the window.
enum WindowActivation { kActivatedByCode = 0, kDeactivated = 1, kActivatedByPointer = 2 };

class OpenGLESPage {
 public:
  explicit OpenGLESPage(PageOptions options);
  ~OpenGLESPage();
  OpenGLESPage(const OpenGLESPage&) = delete;
  OpenGLESPage& operator=(const OpenGLESPage&) = delete;

  // ---- UI thread ----
  void onLoaded();
  void onVisibilityChanged(bool visible);
  void onWindowActivated(int state);
  // The window's new size in physical pixels (negative raises).
  void onPanelSizeChanged(int pixelWidth, int pixelHeight);
  void onWindowSizeChanged(int interactionMode, int viewState);
  void onDpiChanged(double scale);
  void onOrientationChanged(int orientation);
  // Marks the event handled when it passes the back key to the game.
  void onBackRequested(bool& handled);
  void startFrameLoop();
  void stopFrameLoop();
  void rebuildRenderSurface();
  void recoverFromDeviceLoss();

  // UI thread: hands a pointer event to the input thread.
  void postPointer(PointerEventType type, int pointerId, float x, float y);
  // A wheel turn at window pixel (x, y), in notches (y > 0 away from the player).
  void postWheel(float x, float y, float notchesX, float notchesY);

  // ---- Input thread ----
  // Window pixels from the top-left corner; dropped before the game runs.
  void onPointer(PointerEventType type, int pointerId, float x, float y);
  // Tests: waits until the input thread has handled what was posted so far.
  bool flushInput(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // ---- Observers (any thread) ----
  bool isFrameLoopRunning() const;
  unsigned framesRendered() const { return mFramesRendered.load(); }
  int loopRuns() const { return mLoopRuns.load(); }
  int surfacesCreated() const { return mSurfacesCreated.load(); }
  int recoveries() const { return mRecoveries.load(); }
  Cocos2dRenderer* renderer() const { return mRendererPtr.load(); }
  EGLSurface renderSurface() const;
  CCSize panelSize() const;
  CCSize renderSize() const;
  bool useRenderSize() const;
  bool bannerBlocked() const { return mBannerBlocked; }
  int viewState() const { return mViewState; }

  // Waits until count more frames have been presented: with the virtual
  // clock it lets them run, with the real clock they come at their own pace.
  // False when the loop stopped first or the wait timed out.
  bool runFrames(int count, std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Runs fn on the game thread between two frames and waits for it (the
  // loop must be running). Virtual clock only.
  bool runOnGameThread(std::function<void()> fn, std::chrono::milliseconds timeout = std::chrono::seconds(60));

 private:
  struct Target {
    int width;
    int height;
  };
  Target readTargetSize();
  void runFrameLoop(const platform::CancellationToken& token);
  bool waitForFrame(const platform::CancellationToken& token);
  void renderFrame();
  // What the frame just drawn changed, for the presentation; frames drawn
  // whole where the director does not draw damage only.
  OpenGLES::FrameRows presentedRows(unsigned int framesBefore);
  void createRenderSurface();
  void destroyRenderSurface();
  void rebuildSurfaceNow();
  void scheduleRebuild();
  void enterBackgroundOnGameThread();
  void wakeLoop();

  PageOptions mOptions;
  OpenGLES* egl;

  std::shared_ptr<Cocos2dRenderer> mRenderer;
  std::atomic<Cocos2dRenderer*> mRendererPtr{nullptr};

  // Guarded by panelSizeLock.
  CCSize mPanelSize;   // DIPs
  CCSize mRenderSize;  // physical pixels
  bool mUseRenderSize = false;
  double mScale = 1.0;
  int mOrientation = 0;
  float rebuildCountdown = 0.0f;
  bool rebuildPending = false;

  // Guarded by renderSurfaceLock (held by the loop for its whole run).
  EGLSurface mRenderSurface = EGL_NO_SURFACE;

  mutable std::mutex renderSurfaceLock;
  mutable std::mutex panelSizeLock;

  std::mutex mLoopMutex;  // the work-item handle
  platform::WorkItem frameLoop;

  // Frame gate: pacing, harness permits and requests between frames.
  mutable std::mutex mGateMutex;
  std::condition_variable mGate;
  int mFramePermits = 0;
  bool mBackgroundRequested = false;
  bool mBackgroundDone = false;
  std::vector<std::function<void()>> mBetweenFrames;
  std::chrono::steady_clock::time_point mNextFrameAt{};

  // True from a start until the run has ended (the work item's own status
  // changes only after its body has returned).
  std::atomic<bool> mLoopActive{false};
  std::atomic<bool> mForegroundPending{false};
  std::atomic<bool> mContextRecreated{false};
  std::atomic<unsigned> mFramesRendered{0};
  std::atomic<int> mLoopRuns{0};
  std::atomic<int> mSurfacesCreated{0};
  std::atomic<int> mRecoveries{0};

  // The input thread: its own queue, drained by a long-running work item.
  std::unique_ptr<platform::Dispatcher> mInputQueue;
  platform::WorkItem inputLoop;

  int mInteractionMode = 0;
  int mViewState = 0;
  bool mBannerBlocked = false;
  bool mLoaded = false;
  bool mHidden = false;  // UI thread: the window is hidden (the game has saved)
};

// Lock-order check for the page's two locks (debug builds): taking
// renderSurfaceLock while this thread holds panelSizeLock aborts.
namespace lockorder {
void noteSurfaceLock();
void notePanelLocked(bool held);
}  // namespace lockorder

}  // namespace cocos2d
