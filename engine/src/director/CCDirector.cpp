/*
 * Runs the game frame by frame and holds the scene being shown. A scene change is parked in
 * m_pNextScene and swapped in by runFrame() after input and before drawing. Around that, a frame
 * runs queued work, the scheduler and actions, the application and scene hooks, and at its end
 * drains the autorelease pool. Drawing can compare a description of the frame with the last one
 * and then skip it, redraw one box or redraw everything. Shutdown is also deferred: end() sets a
 * flag that runFrame() acts on.
 */
#include "director/CCDirector.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "base/CCAutoreleasePool.h"
#include "base/CCCommon.h"
#include "director/CCApplication.h"
#include "director/CCEGLView.h"
#include "director/FrameTrace.h"
#include "gl/CCQuadBatcher.h"
#include "gl/QuadBuffers.h"
#include "gl/ccGLStateCache.h"
#include "gl/kmGLMatrixStack.h"
#include "gl/kmMat4.h"
#include "nodes/CCScene.h"
#include "textures/CCTexture2D.h"
#include "transitions/CCTransitionScene.h"

namespace cocos2d {

CCDirector* CCDirector::s_sharedDirector = nullptr;

CCDirector* CCDirector::sharedDirector() {
  if (!s_sharedDirector) {
    s_sharedDirector = new CCDirector();
    s_sharedDirector->init();
  }
  return s_sharedDirector;
}

void CCDirector::purgeSharedDirector() {
  if (!s_sharedDirector) return;
  CCDirector* director = s_sharedDirector;
  // Scenes go first, while the scheduler, actions and dispatchers still exist for their exit code
  // to use.
  director->tearDownScenes();
  director->releaseTimeServices();
  director->releaseInputServices();
  // Cleared only after the teardown, so that sharedDirector() calls made during it reach this
  // director instead of creating a second one.
  s_sharedDirector = nullptr;
  director->release();
}

CCDirector::CCDirector() = default;

CCDirector::~CCDirector() {
  CC_SAFE_RELEASE(m_pRunningScene);
  CC_SAFE_RELEASE(m_pNextScene);
  if (s_sharedDirector == this) s_sharedDirector = nullptr;
}

bool CCDirector::init() {
  m_dAnimationInterval = 1.0 / 60.0;
  m_bInvalid = false;
  m_lastFrameTime.reset();
  return true;
}

// ---- Scenes ----

void CCDirector::runWithScene(CCScene* scene) {
  if (!scene) {
    CCLog("CCDirector::runWithScene: null scene ignored");
    return;
  }
  if (m_pRunningScene) {
    replaceScene(scene);
    return;
  }
  // Retained before the old pending scene is released: both may be the same object, and the other
  // order could destroy it.
  scene->retain();
  CC_SAFE_RELEASE(m_pNextScene);
  m_pNextScene = scene;
  m_bSendCleanupToScene = false;
}

void CCDirector::replaceScene(CCScene* scene) {
  if (!scene) {
    CCLog("CCDirector::replaceScene: null scene ignored");
    return;
  }
  // Asking for the scene already running changes nothing, and an earlier pending scene stays
  // pending.
  if (scene == m_pRunningScene) return;
  // While a transition runs, a change waits until it has ended.
  if (CCTransitionScene* transition = ccTransitionOf(m_pRunningScene)) {
    transition->deferReplacement(scene);
    return;
  }
  scene->retain();
  CC_SAFE_RELEASE(m_pNextScene);
  m_pNextScene = scene;
  m_bSendCleanupToScene = true;
}

// Swaps the pending scene in. Between plain scenes the old one exits, is cleaned up if asked, and
// the new one enters. When the next scene is a transition, the old scene is handed over without
// exit calls. When the running scene is a transition, it exits, but its successor is not entered a
// second time.
void CCDirector::setNextScene() {
  const bool runningIsTransition = ccTransitionOf(m_pRunningScene) != nullptr;
  const bool nextIsTransition = ccTransitionOf(m_pNextScene) != nullptr;

  // A transition takes the outgoing scene's exit into its own hands.
  if (!nextIsTransition && m_pRunningScene) {
    m_pRunningScene->onExitTransitionDidStart();
    m_pRunningScene->onExit();
    if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
  }
  if (nextIsTransition) {
    // The hand-over precedes the release below, while the director's reference still keeps the
    // outgoing scene alive.
    static_cast<CCTransitionScene*>(m_pNextScene)->takeOutgoingScene(m_pRunningScene);
  }
  CC_SAFE_RELEASE(m_pRunningScene);
  m_pRunningScene = m_pNextScene;  // keeps the pending reference
  m_pNextScene = nullptr;

  // A finishing transition already entered the scene it reveals.
  if (!runningIsTransition && m_pRunningScene) {
    m_pRunningScene->onEnter();
    m_pRunningScene->onEnterTransitionDidFinish();
  }
  traceSceneShown(m_pRunningScene);
}

// Deferred to the start or end of a frame, so a scene that calls this is not torn down under its
// own running code.
void CCDirector::end() { m_bPurgeDirectorInNextLoop = true; }

void CCDirector::tearDownScenes() {
  if (m_pRunningScene) {
    m_pRunningScene->onExitTransitionDidStart();
    m_pRunningScene->onExit();
    m_pRunningScene->cleanup();
    m_pRunningScene->release();
    m_pRunningScene = nullptr;
  }
  CC_SAFE_RELEASE_NULL(m_pNextScene);
  // Releases what the teardown autoreleased; after a purge no later frame would drain the pool.
  CCPoolManager::sharedPoolManager()->pop();
}

void CCDirector::purgeDirector() {
  m_bPurgeDirectorInNextLoop = false;
  // Final for this director: runFrame() returns at once from now on, and startAnimation() does not
  // undo it.
  m_bEnded = true;
  tearDownScenes();
  stopAnimation();
  if (m_pobOpenGLView) m_pobOpenGLView->end();
}

// ---- View ----

void CCDirector::setOpenGLView(CCEGLView* view) { m_pobOpenGLView = view; }

CCSize CCDirector::getWinSize() {
  return m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize() : CCSizeZero;
}

CCSize CCDirector::getWinSizeInPixels() { return getWinSize(); }

CCSize CCDirector::getVisibleSize() { return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : CCSizeZero; }

CCPoint CCDirector::getVisibleOrigin() {
  return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero;
}

// Flips y about the design height: at height 320, y 20 becomes 300. The reverse conversion uses
// the same formula.
CCPoint CCDirector::convertToGL(const CCPoint& uiPoint) { return CCPoint(uiPoint.x, getWinSize().height - uiPoint.y); }

CCPoint CCDirector::convertToUI(const CCPoint& glPoint) { return CCPoint(glPoint.x, getWinSize().height - glPoint.y); }

// Every projection choice leads to the same orthographic setup.
void CCDirector::setProjection(ccDirectorProjection) { setGLDefaultValues(); }

void CCDirector::setGLDefaultValues() {
  // Over the whole frame the design origin stays where the viewport put it.
  const bool whole = m_pobOpenGLView && m_pobOpenGLView->drawsWholeFrame();
  const CCSize size = whole ? getVisibleSize() : getWinSize();
  const CCPoint origin = whole ? getVisibleOrigin() : CCPointZero;
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLLoadIdentity();
  kmMat4 ortho;
  // With a 480x320 design in a 560x320 window at scale 1, drawing the whole frame gives an origin
  // of -40, so x runs from -40 to 520 and the design area stays centred.
  kmMat4OrthographicProjection(&ortho, origin.x, origin.x + size.width, origin.y, origin.y + size.height, -1024, 1024);
  kmGLMultMatrix(&ortho);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLLoadIdentity();
}

void CCDirector::setViewport() {
  if (m_pobOpenGLView) m_pobOpenGLView->applyViewport();
}

void CCDirector::onWindowResized() {
  if (m_pRunningScene) {
    CCScene* scene = m_pRunningScene;
    // The callback may cause the scene to be dropped; this reference keeps it alive until the call
    // returns. The frame hooks in runFrame() do the same.
    scene->retain();
    scene->onScreenResize(getWinSize());
    scene->release();
  }
}

// ---- Timing ----

void CCDirector::startAnimation() {
  m_bInvalid = false;
  m_lastFrameTime.reset();  // the first frame after a start has dt 0
}

void CCDirector::stopAnimation() { m_bInvalid = true; }

double CCDirector::measureDeltaTime() {
  const auto now = std::chrono::steady_clock::now();
  double dt = 0.0;
  if (m_lastFrameTime) dt = std::chrono::duration<double>(now - *m_lastFrameTime).count();
  m_lastFrameTime = now;
  return std::max(0.0, dt);
}

// ---- Frame ----

void CCDirector::mainLoop() {
  if (m_bInvalid) {
    runFrame(0.0);
    return;
  }
  runFrame(measureDeltaTime());
}

void CCDirector::wantFrameAfter(double seconds) {
  seconds = std::max(0.0, seconds) + kWantedFrameMargin;
  if (!m_frameWantedAfter || seconds < *m_frameWantedAfter) m_frameWantedAfter = seconds;
}

std::optional<std::chrono::steady_clock::time_point> CCDirector::frameWantedAt() const {
  // The delay counts from the last frame's time stamp, not from the call, so there is no answer
  // before a first stamp exists.
  if (!m_frameWantedAfter || !m_lastFrameTime) return std::nullopt;
  return *m_lastFrameTime +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(*m_frameWantedAfter));
}

void CCDirector::drawFrame(double dt) {
  // The caller supplies dt, but the stamp is still taken so that the next mainLoop() measures from
  // this frame.
  m_lastFrameTime = std::chrono::steady_clock::now();
  runFrame(dt);
}

void CCDirector::notifyStep(int step) {
  if (m_frameStepObserver) m_frameStepObserver(step);
}

void CCDirector::runFrame(double dt) {
  if (m_bEnded) return;
  if (m_bPurgeDirectorInNextLoop) {
    purgeDirector();
    return;
  }
  if (m_bInvalid) {
    // Stopped: only queued game-thread work runs.
    notifyStep(2);
    runGameThreadQueue();
    return;
  }

  notifyStep(1);
  // Reset before any work runs, so requests made during this frame survive until the next one.
  m_frameWantedAfter.reset();
  m_dDeltaTime = dt;
  m_fDeltaTime = static_cast<float>(dt);
  ccResetNumberOfDraws();

  notifyStep(2);
  runGameThreadQueue();

  notifyStep(3);
  // Pausing stops only the scheduler and actions; hooks, input, scene changes and drawing go on.
  if (!m_bPaused) tickSchedulerAndActions(m_fDeltaTime);

  notifyStep(4);
  if (CCApplication* app = CCApplication::sharedApplication()) {
    app->applicationFrameUpdate(dt);
    app->applicationLateFrameUpdate(dt);
  }

  notifyStep(5);
  if (CCScene* scene = m_pRunningScene) {
    scene->retain();
    scene->preFrameUpdate(dt);
    scene->release();
  }

  notifyStep(6);
  dispatchQueuedInput();

  notifyStep(7);
  // Placed before drawing, so a change requested by this frame's input can already be seen in its
  // picture.
  if (m_pNextScene) setNextScene();

  notifyStep(8);
  if (m_bDrawingEnabled) {
    drawScene();
  } else if (m_pRunningScene) {
    m_pRunningScene->visitWithoutDrawing();
  }

  notifyStep(9);
  if (CCScene* scene = m_pRunningScene) {
    scene->retain();
    scene->postFrameUpdate(dt);
    scene->release();
  }

  notifyStep(10);
  // Objects autoreleased during the frame live until here. With just the bottom pool left, pop()
  // empties it but keeps it.
  CCPoolManager::sharedPoolManager()->pop();
  ++m_uTotalFrames;

  // Holds at most 60 times, oldest first, matching the width drawDebugTimings() reserves for its
  // bars.
  if (m_frameTimeHistory.size() >= 60) m_frameTimeHistory.erase(m_frameTimeHistory.begin());
  m_frameTimeHistory.push_back(m_fDeltaTime);

  // Catches an end() called during this frame, without waiting for another one.
  if (m_bPurgeDirectorInNextLoop) purgeDirector();
}

void CCDirector::setDrawOnlyDamage(bool on) {
  if (on == m_bDrawOnlyDamage) return;
  m_bDrawOnlyDamage = on;
  // Frames drawn with the mode off are not remembered, so an older record must not be compared
  // with later ones.
  m_drawnFrame.forget();
}

void CCDirector::drawScene() {
  // Without a view there is no GL context to draw into (logic-only tests).
  if (!m_pobOpenGLView) return;

  // Set first, because both the viewport and the projection depend on whether the whole frame is
  // drawn.
  m_pobOpenGLView->setDrawWholeFrame(m_pRunningScene && m_pRunningScene->drawsWholeWindow());
  m_lastFrameDamage = CCFrameDamage{};
  std::optional<CCDrawWalk> walk;
  std::uint64_t frameKey = 0;
  if (m_bDrawOnlyDamage) {
    // describeFrame() reads the viewport and projection back, so both must be current before it
    // runs.
    m_pobOpenGLView->applyViewport();
    setGLDefaultValues();
    walk = describeFrame(frameKey);
    const CCSize frame = m_pobOpenGLView->getFrameSize();
    m_lastFrameDamage = m_drawnFrame.compare(*walk, frameKey, std::lround(frame.width), std::lround(frame.height));
    if (m_lastFrameDamage.kind == CCFrameDamage::Kind::None) {
      // The remembered frame still matches, so it is kept as it is.
      ++m_drawnFrameCounts.skipped;
      return;
    }
  }

  const bool inBox = m_lastFrameDamage.kind == CCFrameDamage::Kind::Region;
  drawSceneInto(inBox ? &m_lastFrameDamage.box : nullptr);
  if (inBox && CCDrawTracking::sawUndescribedDrawing()) {
    // A class drew by itself where only a box was drawn: what it drew
    // elsewhere is unknown, so the frame is drawn again whole.
    ++m_drawnFrameCounts.redrawn;
    m_lastFrameDamage = CCFrameDamage{};
    drawSceneInto(nullptr);
  }
  if (m_lastFrameDamage.kind == CCFrameDamage::Kind::Region) {
    ++m_drawnFrameCounts.region;
  } else {
    ++m_drawnFrameCounts.whole;
  }
  if (walk) {
    if (m_lastFrameDamage.kind == CCFrameDamage::Kind::Whole) CCDrawTracking::trustClassesSeen(*walk);
    m_drawnFrame.remember(*walk, frameKey);
    // Classes that drew by themselves this frame make the next one whole.
    if (CCDrawTracking::sawUndescribedDrawing()) m_drawnFrame.forget();
  }
  traceFirstFrameDrawn();
}

void CCDirector::drawSceneWhole() {
  // Leaves the comparison no earlier frame to match against.
  m_drawnFrame.forget();
  drawScene();
}

// Walks the scene for what it draws and collects in frameKey what lies outside the nodes, such as
// the projection, viewport and frame size. A change there has to count even when no node changed.
CCDrawWalk CCDirector::describeFrame(std::uint64_t& frameKey) {
  kmMat4 projection;
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  CCDrawHash key;
  key.add(static_cast<const CCNode*>(m_pRunningScene));
  key.add(projection);
  key.add(viewport);
  key.add(m_pobOpenGLView->getFrameSize());
  key.add(m_pobOpenGLView->drawsWholeFrame());
  // A new use period is drawn whole, so every picture shown counts as used
  // (texture parking keeps those and parks the rest).
  key.add(CCTexture2D::currentUsePeriod());
  frameKey = key.value();
  CCDrawWalk walk(projection, viewport);
  if (m_pRunningScene) walk.walk(m_pRunningScene);
  return walk;
}

void CCDirector::drawSceneInto(const CCDamageBox* box) {
  ccQuadBuffersBeginFrame();
  GLint target = 0;
  // The target is whichever framebuffer is bound on entry, which need not be 0.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  const CCSize frameSize = m_pobOpenGLView->getFrameSize();
  CCQuadBatcher::sharedBatcher().beginFrame(static_cast<GLuint>(target), std::lround(frameSize.width),
                                            std::lround(frameSize.height));
  glEnable(GL_BLEND);
  // Source colours are expected to be already multiplied by their alpha.
  ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  ccGLUseProgram(0);

  if (box) {
    // Everything below, the clear included, stays inside the box.
    glEnable(GL_SCISSOR_TEST);
    // The far edges are exclusive: x0 10 and x1 50 give a width of 40.
    glScissor(static_cast<GLint>(box->x0), static_cast<GLint>(box->y0), static_cast<GLsizei>(box->x1 - box->x0),
              static_cast<GLsizei>(box->y1 - box->y0));
  }
  m_pobOpenGLView->clearFrame();
  // clearFrame() leaves the viewport on the whole frame, so it has to be set again before drawing.
  m_pobOpenGLView->applyViewport();
  setGLDefaultValues();

  CCDrawTracking::beginVisit();
  kmGLPushMatrix();
  if (m_pRunningScene) m_pRunningScene->visit();
  kmGLPopMatrix();
  CCDrawTracking::endVisit();

  // The debug timings are drawn by whichever node asks for them (the game's
  // HUD layer does), so the frame itself does not draw them.
  ccGLFlushPendingDraws();
  // Turned off only after the flush, since quads still batched would otherwise be drawn outside
  // the box.
  if (box) glDisable(GL_SCISSOR_TEST);
}

}  // namespace cocos2d
