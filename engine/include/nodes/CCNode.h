#pragma once
// Base of everything in the scene graph: hierarchy, geometry, drawing order,
// lifecycle and the per-frame hooks.
#include <functional>

#include "base/CCAffineTransform.h"
#include "base/CCArray.h"
#include "base/CCCommon.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"

namespace cocos2d {

class CCAction;
class CCActionManager;
class CCCamera;
class CCGLProgram;
class CCScheduler;
class CCTouch;
class CCDrawWalk;

// What getNodeType() reports. Game classes use their own values from
// kCCNodeTypeGameFirst up.
enum CCNodeType {
  kCCNodeTypeNode = 0,
  kCCNodeTypeSprite = 1,
  kCCNodeTypeLayer = 2,
  kCCNodeTypeScene = 3,
  kCCNodeTypeSpriteBatchNode = 4,
  kCCNodeTypeRenderTexture = 5,
  kCCNodeTypeLabelBMFont = 6,
  kCCNodeTypeLabelTTF = 7,
  kCCNodeTypeTextFieldTTF = 8,
  kCCNodeTypeMenu = 9,
  kCCNodeTypeMenuItem = 10,
  kCCNodeTypeParticleSystem = 11,
  kCCNodeTypeProgressTimer = 12,
  kCCNodeTypeScrollView = 13,
  kCCNodeTypeTransitionScene = 14,
  kCCNodeTypeGameFirst = 1000,
};

enum {
  kCCNodeTagInvalid = -1,
};

struct CCNodeChildWalk;

class CCNode : public CCObject {
 public:
  CCNode();
  ~CCNode() override;

  static CCNode* create();
  virtual bool init();

  // Engine class constant from CCNodeType (game classes: 1000 and up).
  virtual int getNodeType() const { return kCCNodeTypeNode; }

  // ---- Per-frame hooks -------------------------------------------------
  // The director calls these on the running scene only. The base forwards to
  // its children in draw order, as they stood when the pass began, skipping
  // children that left this node during the pass and subtrees where no class
  // has its own hook (nothing there would do more than forward). An override
  // that returns without calling the base stops its whole subtree.
  virtual void preFrameUpdate(double dt);
  virtual void postFrameUpdate(double dt);
  // The design size changed (window resize); `winSize` is the new one.
  virtual void onScreenResize(const CCSize& winSize);

  // ---- Hierarchy -------------------------------------------------------
  // Without z the child's own current z order is used (see _setZOrder).
  virtual void addChild(CCNode* child);
  virtual void addChild(CCNode* child, int zOrder);
  virtual void addChild(CCNode* child, int zOrder, int tag);
  virtual CCNode* getChildByTag(int tag);
  // Never null (an empty array for a leaf).
  virtual CCArray* getChildren();
  unsigned int getChildrenCount() const;
  virtual void setParent(CCNode* parent) { m_pParent = parent; }
  virtual CCNode* getParent() { return m_pParent; }

  virtual void removeFromParent();
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(CCNode* child);
  virtual void removeChild(CCNode* child, bool cleanup);
  virtual void removeChildByTag(int tag);
  virtual void removeChildByTag(int tag, bool cleanup);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  // New z order and a new arrival stamp: the child goes after its new
  // z-siblings.
  virtual void reorderChild(CCNode* child, int zOrder);
  // Stable order: z, then arrival. Public for overrides that sort first.
  virtual void sortAllChildren();

  virtual void setTag(int tag) { m_nTag = tag; }
  virtual int getTag() const { return m_nTag; }

  // ---- Z order ---------------------------------------------------------
  // Sets z without touching the parent's order (use before addChild).
  virtual void _setZOrder(int z) { m_nZOrder = z; }
  virtual void setZOrder(int zOrder);
  virtual int getZOrder() const { return m_nZOrder; }
  virtual void setOrderOfArrival(unsigned int order) { m_uOrderOfArrival = order; }
  virtual unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }
  virtual void setVertexZ(float z) { m_fVertexZ = z; }
  virtual float getVertexZ() const { return m_fVertexZ; }

  // ---- Geometry --------------------------------------------------------
  virtual void setPosition(const CCPoint& position);
  virtual const CCPoint& getPosition() const { return m_obPosition; }
  virtual void setPosition(float x, float y);
  virtual void getPosition(float* x, float* y) const;
  virtual void setPositionX(float x);
  virtual float getPositionX() const { return m_obPosition.x; }
  virtual void setPositionY(float y);
  virtual float getPositionY() const { return m_obPosition.y; }

  virtual void setScale(float scale);
  virtual void setScale(float scaleX, float scaleY);
  // The X scale when X and Y differ.
  virtual float getScale() const { return m_fScaleX; }
  virtual void setScaleX(float scaleX);
  virtual float getScaleX() const { return m_fScaleX; }
  virtual void setScaleY(float scaleY);
  virtual float getScaleY() const { return m_fScaleY; }

  // Clockwise degrees.
  virtual void setRotation(float degrees);
  virtual float getRotation() const { return m_fRotationX; }
  virtual void setRotationX(float degrees);
  virtual float getRotationX() const { return m_fRotationX; }
  virtual void setRotationY(float degrees);
  virtual float getRotationY() const { return m_fRotationY; }

  virtual void setSkewX(float degrees);
  virtual float getSkewX() const { return m_fSkewX; }
  virtual void setSkewY(float degrees);
  virtual float getSkewY() const { return m_fSkewY; }

  // Normalised anchor (0..1 of the content size).
  virtual void setAnchorPoint(const CCPoint& anchor);
  virtual const CCPoint& getAnchorPoint() const { return m_obAnchorPoint; }
  virtual const CCPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }

  virtual void setContentSize(const CCSize& size);
  virtual const CCSize& getContentSize() const { return m_obContentSize; }

  // When set, the position places the node's origin, not its anchor.
  virtual void ignoreAnchorPointForPosition(bool ignore);
  virtual bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

  virtual void setVisible(bool visible) { m_bVisible = visible; }
  virtual bool isVisible() const { return m_bVisible; }
  // The node is drawn to cover the whole window, the bars outside the design
  // aspect included: a scene holding it draws over the whole frame.
  void setFillsWindow(bool fills) { m_bFillsWindow = fills; }
  bool fillsWindow() const { return m_bFillsWindow; }

  // Axis-aligned box of the content rectangle in the parent's space.
  CCRect boundingBox();

  // ---- Transforms and conversions --------------------------------------
  // Node space -> parent space. Virtual so a node may place itself (batch
  // nodes read it for their children too).
  virtual CCAffineTransform nodeToParentTransform();
  virtual CCAffineTransform parentToNodeTransform();
  virtual CCAffineTransform nodeToWorldTransform();
  virtual CCAffineTransform worldToNodeTransform();

  CCPoint convertToNodeSpace(const CCPoint& worldPoint);
  CCPoint convertToWorldSpace(const CCPoint& nodePoint);
  // The same, with node points measured from the anchor point.
  CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
  CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
  CCPoint convertTouchToNodeSpace(CCTouch* touch);
  CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);

  // Marks the cached transform stale (subclasses that compute their own).
  void setTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }

  // ---- Drawing ---------------------------------------------------------
  // Children with z < 0, then draw(), then the rest, inside this node's
  // transform (and camera).
  virtual void visit();
  virtual void draw() {}
  // What visit() settles that game code can see, without drawing: the
  // child order of the visible nodes and the transforms of visible nodes
  // whose class works its transform out itself (a physics sprite places
  // itself from its body). Frames with drawing off run it, so their game
  // state is a drawn frame's. Subtrees with neither are not walked: any
  // other transform is worked out when it is asked for.
  virtual void visitWithoutDrawing();
  // For walks that sort children themselves (sprite batches): once this
  // node's children are sorted and every visible child was walked, the
  // undrawn walk need not come here again for their order.
  void noteChildOrderSettled();
  // What visit() would draw, told to a damage walk without touching GL (see
  // nodes/CCDrawDamage.h). The base describes a node that draws nothing
  // itself and visits its children in order. A class that draws must say
  // what it draws; one that does not is learned as drawing by itself.
  virtual void describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld);
  // Visibility, transform and camera as visit() applies them, then
  // describeDrawing().
  void describeVisit(CCDrawWalk& walk, const CCAffineTransform& parentToWorld);
  // The base's description with `self` told in draw()'s place (between the
  // children with z < 0 and the rest): for classes that draw.
  void describeAround(CCDrawWalk& walk, const CCAffineTransform& toWorld, const std::function<void()>& self);
  // Multiplies the model-view matrix by this node's transform and applies
  // the camera when it moved.
  virtual void transform();
  // Applies the transforms of every ancestor, root first.
  void transformAncestors();

  // Lazily created; applied only while drawing.
  virtual CCCamera* getCamera();

  virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
  virtual void setShaderProgram(CCGLProgram* program);

  // ---- User data -------------------------------------------------------
  virtual void* getUserData() { return m_pUserData; }
  virtual void setUserData(void* data) { m_pUserData = data; }
  virtual CCObject* getUserObject() { return m_pUserObject; }
  // Retained.
  virtual void setUserObject(CCObject* object);

  // ---- Lifecycle -------------------------------------------------------
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and schedules of this node and its subtree.
  virtual void cleanup();
  virtual bool isRunning() const { return m_bRunning; }

  // ---- Scheduler and actions (time half of the engine) ------------------
  virtual void setScheduler(CCScheduler* scheduler);
  virtual CCScheduler* getScheduler();
  virtual void setActionManager(CCActionManager* actionManager);
  virtual CCActionManager* getActionManager();

  // Called every frame once scheduleUpdate() was called.
  virtual void update(float dt) { CC_UNUSED_PARAM(dt); }
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  void schedule(SEL_SCHEDULE selector);
  void schedule(SEL_SCHEDULE selector, float interval);
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void unschedule(SEL_SCHEDULE selector);
  void unscheduleAllSelectors();
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  CCAction* runAction(CCAction* action);
  void stopAllActions();
  void stopAction(CCAction* action);
  void stopActionByTag(int tag);
  CCAction* getActionByTag(int tag);
  unsigned int numberOfRunningActions();

 protected:
  // The undrawn walk's part below this node: sorts the children and walks
  // those with work below. For classes that settle their own transform in
  // another way before it.
  void visitChildrenWithoutDrawing();
  // Appends with a fresh arrival stamp; the next sortAllChildren orders it.
  void insertChild(CCNode* child, int z);
  void detachChild(CCNode* child, bool doCleanup);
  // Drops the scheduler / action manager references (called by the
  // destructor; lives with the time services).
  void releaseTimeServices();

  // Sources of the arrival stamps; never reused.
  static unsigned int s_globalOrderOfArrival;

 private:
  // kOwnTransform: the class overrides nodeToParentTransform(), which the
  // undrawn walk must then call.
  enum FrameHookBits : unsigned char { kPreFrameHook = 1, kPostFrameHook = 2, kOwnTransform = 4 };
  // Which frame hooks this node's class overrides (read once, on first use).
  unsigned char ownFrameHooks();
  // Adds (sign +1) or removes (-1) a child's hooked nodes from the counts of
  // this node and every ancestor.
  void countFrameHooksOf(CCNode* child, int sign);
  // Marks this node and its ancestors as having children to sort below.
  void noteOrderPending();
  // ownFrameHooks() without a call once read (asked of every child the
  // frame walks pass: kept inline).
  unsigned char frameHooks() {
    return m_ownFrameHooks < 0 ? ownFrameHooks() : static_cast<unsigned char>(m_ownFrameHooks);
  }
  // Whether the undrawn walk has anything to do at or below this node.
  bool needsUndrawnVisit() {
    if (m_bOrderPendingBelow || m_uOwnTransformsBelow > 0) return true;
    return frameHooks() & kOwnTransform;
  }
  // Calls `call(child)` for each child present when it starts, in draw
  // order, skipping those that left meanwhile; each callee is kept alive for
  // its call. Allocates only when the list changes during the walk.
  template <typename Call>
  void forEachChildSafely(Call&& call);
  // The same, calling only the children `wants` picks at their turn (and
  // keeping alive only those).
  template <typename Call, typename Wants>
  void forEachChildSafely(Call&& call, Wants&& wants);

  signed char m_ownFrameHooks = -1;  // FrameHookBits, -1 until read
  unsigned int m_uPreHooksBelow = 0;
  unsigned int m_uPostHooksBelow = 0;
  unsigned int m_uOwnTransformsBelow = 0;
  // This node or one below may have children to sort. Set on every child
  // list change up to the root; only the undrawn walk clears it, once it
  // has sorted everything visible below (an ancestor keeps it while any
  // child does).
  bool m_bOrderPendingBelow = false;
  // Bumped by every change to the child list (adds, removals, reorders).
  unsigned int m_uChildListVersion = 0;
  // The innermost walk of this node's children under way, if any (each
  // links the one it runs inside): they copy the list only when it changes.
  CCNodeChildWalk* m_pChildWalk = nullptr;
  // Called before every change to the child list: bumps the version and
  // gives each walk under way the list as it was.
  void noteChildListChange();

 protected:

  float m_fRotationX = 0.0f;
  float m_fRotationY = 0.0f;
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  float m_fVertexZ = 0.0f;
  CCPoint m_obPosition;
  float m_fSkewX = 0.0f;
  float m_fSkewY = 0.0f;
  CCPoint m_obAnchorPointInPoints;
  CCPoint m_obAnchorPoint;
  CCSize m_obContentSize;

  CCAffineTransform m_sTransform;
  CCAffineTransform m_sInverse;
  bool m_bTransformDirty = true;
  bool m_bInverseDirty = true;

  CCCamera* m_pCamera = nullptr;

  int m_nZOrder = 0;
  unsigned int m_uOrderOfArrival = 0;
  CCArray* m_pChildren = nullptr;  // created on first addChild
  CCNode* m_pParent = nullptr;     // weak
  int m_nTag = kCCNodeTagInvalid;

  void* m_pUserData = nullptr;
  CCObject* m_pUserObject = nullptr;      // retained
  CCGLProgram* m_pShaderProgram = nullptr;  // retained

  // Retained when set; null means "the director's" (resolved lazily).
  CCScheduler* m_pScheduler = nullptr;
  CCActionManager* m_pActionManager = nullptr;

  bool m_bRunning = false;
  bool m_bVisible = true;
  bool m_bFillsWindow = false;
  bool m_bIgnoreAnchorPointForPosition = false;
  bool m_bReorderChildDirty = false;
};

}  // namespace cocos2d
