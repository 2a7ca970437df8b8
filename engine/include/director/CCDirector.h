#pragma once
// Runs scenes and the frame loop. One per process, on the game thread.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "base/CCGeometry.h"
#include "base/CCHandOffQueue.h"
#include "base/CCObject.h"
#include "nodes/CCDrawDamage.h"

namespace cocos2d {

class CCActionManager;
class CCEGLView;
class CCKeypadDispatcher;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

enum ccDirectorProjection {
  kCCDirectorProjection2D,
  kCCDirectorProjectionDefault = kCCDirectorProjection2D,
};

class CCDirector : public CCObject {
 public:
  static CCDirector* sharedDirector();
  // Tears the director down (tests; process exit). The next
  // sharedDirector() makes a fresh one.
  static void purgeSharedDirector();
  // The director if one exists, without creating it.
  static CCDirector* existingDirector() { return s_sharedDirector; }

  CCDirector();
  ~CCDirector() override;
  bool init();

  // ---- Scenes ----
  CCScene* getRunningScene() { return m_pRunningScene; }
  // Both take effect during the next frame (step 7).
  void runWithScene(CCScene* scene);
  void replaceScene(CCScene* scene);
  // Finishes the current frame, then tears the scene down and quits.
  void end();
  bool isEnding() const { return m_bPurgeDirectorInNextLoop; }
  // True once end() tore the scene down.
  bool hasEnded() const { return m_bEnded; }
  // Whether the scene being replaced also gets cleanup() (replaceScene).
  bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
  CCScene* getNextScene() { return m_pNextScene; }

  // ---- View ----
  void setOpenGLView(CCEGLView* view);
  CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
  // Design size in points.
  CCSize getWinSize();
  CCSize getWinSizeInPixels();
  CCSize getVisibleSize();
  CCPoint getVisibleOrigin();
  // Window (top-left origin, pixels) <-> design points (bottom-left).
  CCPoint convertToGL(const CCPoint& uiPoint);
  CCPoint convertToUI(const CCPoint& glPoint);
  float getContentScaleFactor() const { return 1.0f; }
  void setProjection(ccDirectorProjection projection);
  ccDirectorProjection getProjection() const { return kCCDirectorProjection2D; }
  // Loads the 2D projection for the current design size.
  void setGLDefaultValues();
  // Re-applies the view's show-all viewport (after drawing off-screen).
  void setViewport();
  // The view changed size: the running scene gets onScreenResize.
  void onWindowResized();

  // ---- Timing ----
  double getAnimationInterval() const { return m_dAnimationInterval; }
  void setAnimationInterval(double interval) { m_dAnimationInterval = interval; }
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const { return !m_bInvalid; }
  void pause() { m_bPaused = true; }
  void resume() { m_bPaused = false; }
  bool isPaused() const { return m_bPaused; }
  // Seconds between the last two frames.
  float getDeltaTime() const { return m_fDeltaTime; }
  double getDeltaTimeDouble() const { return m_dDeltaTime; }
  unsigned int getTotalFrames() const { return m_uTotalFrames; }
  // A wait that ends between two frames (the loader's hold, a fade) asks for
  // the frame that ends it, `seconds` after the start of the frame running
  // now (and a little more, so a time step rounded to float still reaches
  // the end); the earliest asked for counts, and it is forgotten when the
  // next frame starts. A host on the real clock starts that frame then if it
  // comes before its next regular one; one on a virtual clock ignores it.
  void wantFrameAfter(double seconds);
  static constexpr double kWantedFrameMargin = 0.0002;
  // Seconds after the current frame's start, if a frame was asked for.
  std::optional<double> frameWantedAfter() const { return m_frameWantedAfter; }
  std::optional<std::chrono::steady_clock::time_point> frameWantedAt() const;

  // ---- Debug timings ----
  void reportPhysicsAccum(float accum) { m_fPhysicsAccum = accum; }
  float getPhysicsAccum() const { return m_fPhysicsAccum; }
  void setDisplayStats(bool display) { m_bDisplayStats = display; }
  bool isDisplayStats() const { return m_bDisplayStats; }
  // Bar graph of recent frame times and the physics accumulator in the
  // bottom-left corner, in screen space whatever the current model-view;
  // draws nothing unless stats are on. Called from a node's draw().
  void drawDebugTimings();

  // ---- Frame ----
  // Off: frames run every step but drawing; the scene's transforms are still
  // settled (CCNode::visitWithoutDrawing), so a run plays the same drawn or
  // not. Headless runs use it to simulate without rendering, and turn it on
  // for frames they read back.
  void setDrawingEnabled(bool enabled) { m_bDrawingEnabled = enabled; }
  bool isDrawingEnabled() const { return m_bDrawingEnabled; }
  // On: a frame draws only where it differs from the last one drawn (its
  // window box, scissored), and nothing when nothing changed. Only for a
  // target that keeps its pixels from frame to frame (an off-screen
  // framebuffer, a pbuffer): the host says so. Off by default.
  void setDrawOnlyDamage(bool on);
  bool drawsOnlyDamage() const { return m_bDrawOnlyDamage; }
  // What the last drawn frame changed: nothing, a window box (pixels from
  // the bottom), or the whole frame. Hosts present only that.
  const CCFrameDamage& lastFrameDamage() const { return m_lastFrameDamage; }
  // The target's pixels are no longer the last frame's (a new framebuffer,
  // something drawn over the frame): the next frame is drawn whole.
  void forgetDrawnFrame() { m_drawnFrame.forget(); }
  // Draws the running scene again, whole, as it stands, without running a
  // frame: checks compare it with what drawing only the damage gave.
  void drawSceneWhole();
  // Frames drawn whole, drawn in a box, and not drawn, since the start.
  struct DrawnFrameCounts {
    unsigned int whole = 0;
    unsigned int region = 0;
    unsigned int skipped = 0;
    unsigned int redrawn = 0;  // box frames drawn again whole (a class drew by itself)
  };
  const DrawnFrameCounts& drawnFrameCounts() const { return m_drawnFrameCounts; }

  // One frame with the real elapsed time (the view's Render calls this).
  void mainLoop();
  // One frame with an injected time step (tests, tools).
  void drawFrame(double dt);
  // The same for a host no display paces (the headless one): the frame's
  // start is not read from the clock, so frameWantedAt() still counts from
  // the last frame that was.
  void runFixedStepFrame(double dt) { runFrame(dt); }

  // ---- GL context ----
  // The host calls this on the game thread once a new context is current
  // (the old one was lost), before the next frame: the engine forgets the
  // lost GL names, reloads textures, programs, buffers and render targets,
  // advances the generation, then calls the application's
  // applicationDidRecreateGLContext().
  void onGLContextRecreated();
  // Starts at 0; one more after every rebuild. GL names kept from an older
  // generation belong to a context that no longer exists.
  unsigned int getGLContextGeneration() const;

  // ---- Time services (scheduler half of the engine) ----
  CCScheduler* getScheduler();
  CCActionManager* getActionManager();
  // Queues a call for the next frame's step 2; any thread.
  void runOnGameThread(std::function<void()> work);

  // ---- Input services ----
  CCTouchDispatcher* getTouchDispatcher();
  CCKeypadDispatcher* getKeypadDispatcher();

  // Frame step observer for tests: called with the step number (1..10)
  // as each step starts.
  void setFrameStepObserver(std::function<void(int step)> observer) {
    m_frameStepObserver = std::move(observer);
  }

 protected:
  // Step 7: a pending scene replaces the running one. A transition scene
  // (node type kCCNodeTypeTransitionScene) drives the lifecycle calls of the
  // scenes it joins itself.
  virtual void setNextScene();
  // The frame about to be drawn, described (and the key of its set-up).
  CCDrawWalk describeFrame(std::uint64_t& frameKey);
  // Clears and draws the running scene, inside `box` when one is given.
  void drawSceneInto(const CCDamageBox* box);
  friend class CCTransitionScene;

 private:
  void runFrame(double dt);
  void notifyStep(int step);
  void purgeDirector();
  void tearDownScenes();
  void drawScene();
  double measureDeltaTime();

  // Frame steps living with the other engine halves.
  void runGameThreadQueue();             // step 2
  void tickSchedulerAndActions(float dt);  // step 3
  void dispatchQueuedInput();            // step 6
  void releaseTimeServices();
  void releaseInputServices();

  CCScene* m_pRunningScene = nullptr;  // retained
  CCScene* m_pNextScene = nullptr;     // retained
  bool m_bSendCleanupToScene = false;
  bool m_bPurgeDirectorInNextLoop = false;
  bool m_bEnded = false;
  CCEGLView* m_pobOpenGLView = nullptr;

  double m_dAnimationInterval = 1.0 / 60.0;
  bool m_bInvalid = false;
  bool m_bPaused = false;
  std::optional<std::chrono::steady_clock::time_point> m_lastFrameTime;
  std::optional<double> m_frameWantedAfter;
  double m_dDeltaTime = 0.0;
  float m_fDeltaTime = 0.0f;
  unsigned int m_uTotalFrames = 0;

  float m_fPhysicsAccum = 0.0f;
  bool m_bDisplayStats = false;
  bool m_bDrawingEnabled = true;
  bool m_bDrawOnlyDamage = false;
  CCDamageTracker m_drawnFrame;
  CCFrameDamage m_lastFrameDamage;
  DrawnFrameCounts m_drawnFrameCounts;
  std::vector<float> m_frameTimeHistory;

  std::function<void(int)> m_frameStepObserver;

  // Owned by the time services.
  CCScheduler* m_pScheduler = nullptr;
  CCActionManager* m_pActionManager = nullptr;
  CCHandOffQueue<std::function<void()>> m_gameThreadQueue;

  // Owned by the input services.
  CCTouchDispatcher* m_pTouchDispatcher = nullptr;
  CCKeypadDispatcher* m_pKeypadDispatcher = nullptr;

  static CCDirector* s_sharedDirector;
};

}  // namespace cocos2d
