#pragma once
// A scene that joins the running scene to the next one.
//
// Run it with replaceScene like any scene. When it starts, the outgoing scene
// gets onExitTransitionDidStart and the incoming one onEnter; when it ends,
// the outgoing scene gets onExit (and cleanup), the incoming one
// onEnterTransitionDidFinish, and the incoming scene becomes the running one.
// A scene change asked for while it runs takes effect once it has ended.
#include "nodes/CCScene.h"

namespace cocos2d {

class CCTransitionScene : public CCScene {
 public:
  ~CCTransitionScene() override;

  bool initWithDuration(float duration, CCScene* scene);
  int getNodeType() const override { return kCCNodeTypeTransitionScene; }

  CCScene* getInScene() { return m_pInScene; }
  CCScene* getOutScene() { return m_pOutScene; }
  float getDuration() const { return m_fDuration; }
  // True once the incoming scene is the one drawn.
  bool isShowingIncoming() const { return m_bShowingIn; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void draw() override;
  void describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) override;
  void visitWithoutDrawing() override;
  // The shown scene keeps its per-frame hooks; both joined scenes resize.
  void preFrameUpdate(double dt) override;
  void postFrameUpdate(double dt) override;
  void onScreenResize(const CCSize& winSize) override;
  // As the scene it shows.
  bool drawsWholeWindow() override;

  // Called by subclasses when their effect is over: hands the window to the
  // incoming scene (in this frame's scene-change step).
  void finish();
  // Shows the incoming scene instead of the outgoing one.
  void hideOutShowIn();

  // Director side: the scene being left, just before the transition starts.
  void takeOutgoingScene(CCScene* outgoing);
  // Director side: a scene change asked for while the transition runs.
  void deferReplacement(CCScene* scene);

 protected:
  CCScene* shownScene() { return m_bShowingIn ? m_pInScene : m_pOutScene; }

  CCScene* m_pInScene = nullptr;   // retained
  CCScene* m_pOutScene = nullptr;  // retained
  CCScene* m_pDeferredScene = nullptr;  // retained
  float m_fDuration = 0.0f;
  double m_dTimeRun = 0.0;  // the time steps since it started, as its actions count them
  bool m_bShowingIn = false;
  bool m_bFinished = false;
  bool m_bCleanupOutScene = true;
};

// Fades the outgoing scene to black over half the duration, then the
// incoming scene in from black over the other half.
class CCTransitionFade : public CCTransitionScene {
 public:
  static CCTransitionFade* create(float duration, CCScene* scene);
  void onEnter() override;
  void draw() override;

  // How black the curtain is, 0 to 1 (the fade actions drive it).
  void setCurtain(float amount) { m_fCurtain = amount; }
  float getCurtain() const { return m_fCurtain; }

 private:
  float m_fCurtain = 0.0f;
};

// `scene` as a transition, or null: told by its node type (a virtual call;
// a cast would walk the class tree, and some ask every frame).
inline CCTransitionScene* ccTransitionOf(CCScene* scene) {
  return scene && scene->getNodeType() == kCCNodeTypeTransitionScene ? static_cast<CCTransitionScene*>(scene)
                                                                      : nullptr;
}

}  // namespace cocos2d
