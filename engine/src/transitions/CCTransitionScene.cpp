#include "transitions/CCTransitionScene.h"
#include "nodes/CCDrawDamage.h"

#include "actions/CCActionCompound.h"
#include "actions/CCActionInstant.h"
#include "base/ccMacros.h"
#include "director/CCDirector.h"
#include "gl/CCDrawingPrimitives.h"

namespace cocos2d {

namespace {

// Moves the fade curtain between two amounts.
class CurtainAction : public CCActionInterval {
 public:
  static CurtainAction* create(float duration, float from, float to) {
    auto* action = new CurtainAction();
    action->initWithDuration(duration);
    action->m_from = from;
    action->m_to = to;
    action->autorelease();
    return action;
  }
  void update(float t) override {
    if (auto* fade = dynamic_cast<CCTransitionFade*>(m_pTarget)) {
      fade->setCurtain(m_from + (m_to - m_from) * t);
    }
  }

 private:
  float m_from = 0.0f;
  float m_to = 0.0f;
};

}  // namespace

CCTransitionScene::~CCTransitionScene() {
  CC_SAFE_RELEASE(m_pInScene);
  CC_SAFE_RELEASE(m_pOutScene);
  CC_SAFE_RELEASE(m_pDeferredScene);
}

bool CCTransitionScene::initWithDuration(float duration, CCScene* scene) {
  if (!scene || !CCScene::init()) return false;
  m_fDuration = duration > 0.0f ? duration : 0.0f;
  scene->retain();
  CC_SAFE_RELEASE(m_pInScene);
  m_pInScene = scene;
  return true;
}

void CCTransitionScene::takeOutgoingScene(CCScene* outgoing) {
  if (outgoing == m_pInScene) outgoing = nullptr;  // nothing to leave
  CC_SAFE_RETAIN(outgoing);
  CC_SAFE_RELEASE(m_pOutScene);
  m_pOutScene = outgoing;
}

void CCTransitionScene::deferReplacement(CCScene* scene) {
  CC_SAFE_RETAIN(scene);
  CC_SAFE_RELEASE(m_pDeferredScene);
  m_pDeferredScene = scene;
}

void CCTransitionScene::onEnter() {
  CCScene::onEnter();
  m_bShowingIn = false;
  m_bFinished = false;
  m_dTimeRun = 0.0;
  if (m_pOutScene) m_pOutScene->onExitTransitionDidStart();
  m_pInScene->onEnter();
}

void CCTransitionScene::finish() {
  if (m_bFinished) return;
  m_bFinished = true;
  hideOutShowIn();
  // Straight into the director's pending slot: a plain replaceScene would
  // be deferred, since this transition is still the running scene.
  CCDirector* director = CCDirector::sharedDirector();
  m_pInScene->retain();
  CC_SAFE_RELEASE(director->m_pNextScene);
  director->m_pNextScene = m_pInScene;
  director->m_bSendCleanupToScene = true;
}

void CCTransitionScene::hideOutShowIn() { m_bShowingIn = true; }

// The director calls this when the incoming scene takes over.
void CCTransitionScene::onExit() {
  CCScene::onExit();
  if (m_pOutScene) {
    m_pOutScene->onExit();
    if (m_bCleanupOutScene) m_pOutScene->cleanup();
  }
  if (!m_bFinished) {
    // Torn down before the end (the director is ending): the incoming scene
    // leaves too instead of being revealed.
    m_pInScene->onExit();
    m_pInScene->cleanup();
    return;
  }
  m_pInScene->onEnterTransitionDidFinish();
  if (CCScene* deferred = m_pDeferredScene) {
    m_pDeferredScene = nullptr;
    // The switch to the incoming scene is under way; the change asked for
    // meanwhile follows in the next frame.
    CCDirector::sharedDirector()->runOnGameThread([deferred] {
      CCDirector::sharedDirector()->replaceScene(deferred);
      deferred->release();
    });
  }
}

void CCTransitionScene::cleanup() {
  // The joined scenes are not children: only the transition's own things.
  CCScene::cleanup();
  CC_SAFE_RELEASE_NULL(m_pOutScene);
}

// Two scenes drawn over each other, by time: always drawn whole.
void CCTransitionScene::describeDrawing(CCDrawWalk& walk, const CCAffineTransform&) { walk.addUnbounded(); }

void CCTransitionScene::draw() {
  if (CCScene* shown = shownScene()) shown->visit();
}

void CCTransitionScene::visitWithoutDrawing() {
  CCScene::visitWithoutDrawing();
  if (!isVisible()) return;
  if (CCScene* shown = shownScene()) shown->visitWithoutDrawing();
}

void CCTransitionScene::preFrameUpdate(double dt) {
  CCScene::preFrameUpdate(dt);
  if (!m_bFinished) {
    // The effect's actions count the same float time steps; the frame that
    // ends it is asked for when it ends, not up to a frame after.
    m_dTimeRun += static_cast<float>(dt);
    const double left = static_cast<double>(m_fDuration) - m_dTimeRun;
    if (left > 0.0) CCDirector::sharedDirector()->wantFrameAfter(left);
  }
  if (CCScene* shown = shownScene()) {
    shown->retain();
    shown->preFrameUpdate(dt);
    shown->release();
  }
}

void CCTransitionScene::postFrameUpdate(double dt) {
  CCScene::postFrameUpdate(dt);
  if (CCScene* shown = shownScene()) {
    shown->retain();
    shown->postFrameUpdate(dt);
    shown->release();
  }
}

void CCTransitionScene::onScreenResize(const CCSize& winSize) {
  CCScene::onScreenResize(winSize);
  if (m_pOutScene) m_pOutScene->onScreenResize(winSize);
  m_pInScene->onScreenResize(winSize);
}

bool CCTransitionScene::drawsWholeWindow() {
  CCScene* shown = shownScene();
  return shown && shown->drawsWholeWindow();
}

// ---- CCTransitionFade ----

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene) {
  auto* fade = new CCTransitionFade();
  if (!fade->initWithDuration(duration, scene)) {
    delete fade;
    return nullptr;
  }
  fade->autorelease();
  return fade;
}

void CCTransitionFade::onEnter() {
  CCTransitionScene::onEnter();
  m_fCurtain = 0.0f;
  const float half = m_fDuration / 2.0f;
  runAction(CCSequence::create(
      CurtainAction::create(half, 0.0f, 1.0f),
      CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
      CurtainAction::create(half, 1.0f, 0.0f),
      CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), nullptr));
}

void CCTransitionFade::draw() {
  CCTransitionScene::draw();
  if (m_fCurtain <= 0.0f) return;
  // The whole frame: a scene drawn over the bars fades there too.
  CCDirector* director = CCDirector::sharedDirector();
  const CCPoint origin = director->getVisibleOrigin();
  const CCSize size = director->getVisibleSize();
  ccDrawSolidRect(origin, ccp(origin.x + size.width, origin.y + size.height), ccc4f(0.0f, 0.0f, 0.0f, m_fCurtain));
}

}  // namespace cocos2d
