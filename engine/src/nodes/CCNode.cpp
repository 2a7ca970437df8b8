/*
 * The scene tree: a node owns its children, keeps its geometry, and passes drawing, lifecycle,
 * per-frame and resize calls down to them. Setters only mark the transform dirty, and adding or
 * reordering only marks the list unsorted; the work is done when the transform is asked for or the
 * children are about to be visited. Callbacks may change the tree, so they reach the children
 * through forEachChildSafely(), which relies on noteChildListChange() being called before the list
 * is altered. Nodes also count the hooked nodes below them, so frame updates can skip subtrees
 * that have none.
 */
#include "nodes/CCNode.h"

#include "nodes/CCDrawDamage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gl/CCGLProgram.h"
#include "gl/kmGLMatrixStack.h"
#include "gl/kmMat4.h"
#include "nodes/CCCamera.h"
#include "NodeHookProbe.h"

namespace cocos2d {

// Shared by all nodes and raised by each insertion or reorder, so among siblings with equal z the
// one placed last is drawn last.
unsigned int CCNode::s_globalOrderOfArrival = 1;

// A walk of one node's children under way. Most passes change no list, so
// the list is copied only when it is about to change.
struct CCNodeChildWalk {
  // A child and its object id, which tells a freed child apart from a new
  // one at the same address.
  struct Entry {
    CCNode* node;
    unsigned int id;
  };
  CCNodeChildWalk* outer = nullptr;  // a walk of the same node this one runs inside
  bool copied = false;
  std::vector<Entry> entries;         // the list as the walk began, once copied
};

// Must be called before the list is altered, because walks under way take their copy of it here.
// The new version number tells them to refresh their view of the live list.
void CCNode::noteChildListChange() {
  ++m_uChildListVersion;
  // A walk copied is unchanged since; so is every walk it runs inside.
  for (CCNodeChildWalk* walk = m_pChildWalk; walk && !walk->copied; walk = walk->outer) {
    walk->copied = true;
    walk->entries.reserve(m_pChildren->count());
    for (CCObject* object : m_pChildren->data()) walk->entries.push_back({static_cast<CCNode*>(object), object->m_uID});
  }
}

// Calls the children that were in the list when the walk began; ones added on the way are left out
// and ones removed are skipped. While the list is unchanged it is read directly by index, and
// after a change the walk carries on through its copy.
template <typename Call, typename Wants>
void CCNode::forEachChildSafely(Call&& call, Wants&& wants) {
  if (!m_pChildren || m_pChildren->count() == 0) return;
  CCNodeChildWalk walk;
  walk.outer = m_pChildWalk;
  m_pChildWalk = &walk;
  const auto& children = m_pChildren->data();
  // Stays valid for the copy too, which is made before the first change. With A B C, if A's
  // callback removes B, the copy still holds A B C, B is missing from the live list, and C is
  // called at index 2 although it now sits at 1.
  const std::size_t count = children.size();
  // Once the list changed, entries are checked against the sorted live list
  // before they are touched (a removed child may be freed already).
  std::vector<CCObject*> live;
  unsigned int liveVersion = m_uChildListVersion;
  for (std::size_t i = 0; i < count; ++i) {
    CCNode* node = nullptr;
    if (!walk.copied) {
      node = static_cast<CCNode*>(children[i]);
    } else {
      const CCNodeChildWalk::Entry entry = walk.entries[i];
      // Sorted by address for the binary search, and rebuilt only when the list has changed again
      // since.
      if (live.empty() || liveVersion != m_uChildListVersion) {
        live = children;
        std::sort(live.begin(), live.end());
        liveVersion = m_uChildListVersion;
      }
      if (!std::binary_search(live.begin(), live.end(), static_cast<CCObject*>(entry.node))) continue;
      if (entry.node->m_uID != entry.id) continue;
      node = entry.node;
    }
    // Asked when its turn comes: an earlier sibling may have given it work.
    if (!wants(node)) continue;
    // The call may remove the child and drop its last other reference.
    node->retain();
    call(node);
    node->release();
  }
  // The walk lives on this stack frame, so it must be unlinked before returning. Nested walks end
  // in reverse order, which makes the outer one current again.
  m_pChildWalk = walk.outer;
}

template <typename Call>
void CCNode::forEachChildSafely(Call&& call) {
  forEachChildSafely(std::forward<Call>(call), [](CCNode*) { return true; });
}

// Works out once per node which hooks its class overrides; a negative value means not yet asked.
// It cannot be done in the constructor, where the object is still a plain CCNode. The flag bits
// must fit in a signed char without making it negative.
unsigned char CCNode::ownFrameHooks() {
  if (m_ownFrameHooks < 0) {
    unsigned char hooks = 0;
    if (node_hooks::overrides(*this, &CCNode::preFrameUpdate)) hooks |= kPreFrameHook;
    if (node_hooks::overrides(*this, &CCNode::postFrameUpdate)) hooks |= kPostFrameHook;
    if (node_hooks::overrides(*this, &CCNode::nodeToParentTransform)) hooks |= kOwnTransform;
    m_ownFrameHooks = static_cast<signed char>(hooks);
  }
  return static_cast<unsigned char>(m_ownFrameHooks);
}

// Adds or takes away a child's whole subtree in this node and every ancestor. A child with its own
// pre-frame hook and two hooked nodes below it counts as 3 at each level.
void CCNode::countFrameHooksOf(CCNode* child, int sign) {
  const unsigned char own = child->ownFrameHooks();
  const unsigned int pre = child->m_uPreHooksBelow + ((own & kPreFrameHook) ? 1u : 0u);
  const unsigned int post = child->m_uPostHooksBelow + ((own & kPostFrameHook) ? 1u : 0u);
  const unsigned int transforms = child->m_uOwnTransformsBelow + ((own & kOwnTransform) ? 1u : 0u);
  if (pre == 0 && post == 0 && transforms == 0) return;
  for (CCNode* node = this; node != nullptr; node = node->m_pParent) {
    // Negating an unsigned value wraps around, and adding it then subtracts: 5 + (-3) gives 2.
    node->m_uPreHooksBelow += sign > 0 ? pre : -pre;
    node->m_uPostHooksBelow += sign > 0 ? post : -post;
    node->m_uOwnTransformsBelow += sign > 0 ? transforms : -transforms;
  }
}

void CCNode::noteOrderPending() {
  // Every ancestor of a marked node is marked: stop at the first that is.
  for (CCNode* node = this; node != nullptr && !node->m_bOrderPendingBelow; node = node->m_pParent) {
    node->m_bOrderPendingBelow = true;
  }
}

// Clears the mark only when this node's list is sorted and no child is still marked. Marks
// therefore go away from the bottom up, and a child that was not settled keeps its ancestors
// marked.
void CCNode::noteChildOrderSettled() {
  if (!m_bOrderPendingBelow || m_bReorderChildDirty) return;
  bool pending = false;
  if (m_pChildren) {
    for (CCObject* object : m_pChildren->data()) pending = pending || static_cast<CCNode*>(object)->m_bOrderPendingBelow;
  }
  m_bOrderPendingBelow = pending;
}

CCNode::CCNode() : m_sTransform(CCAffineTransformMakeIdentity()), m_sInverse(CCAffineTransformMakeIdentity()) {}

CCNode::~CCNode() {
  if (m_pChildren) {
    // Children may outlive this node if something else retains them, so their parent pointers must
    // not be left dangling.
    for (CCObject* object : m_pChildren->data()) {
      static_cast<CCNode*>(object)->setParent(nullptr);
    }
    m_pChildren->release();
  }
  CC_SAFE_RELEASE(m_pCamera);
  CC_SAFE_RELEASE(m_pUserObject);
  CC_SAFE_RELEASE(m_pShaderProgram);
  releaseTimeServices();
}

CCNode* CCNode::create() {
  auto* node = new CCNode();
  if (node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool CCNode::init() { return true; }

// ---- Per-frame hooks ----

void CCNode::preFrameUpdate(double dt) {
  // The count covers the nodes below and not this node's own override. With nothing hooked below,
  // the walk ends here.
  if (m_uPreHooksBelow == 0) return;
  sortAllChildren();
  // A child is called if it has the hook itself or has a hooked node somewhere beneath it; the
  // rest of the tree costs nothing.
  forEachChildSafely([dt](CCNode* child) { child->preFrameUpdate(dt); },
                     [](CCNode* child) { return child->m_uPreHooksBelow > 0 || (child->frameHooks() & kPreFrameHook); });
}

void CCNode::postFrameUpdate(double dt) {
  if (m_uPostHooksBelow == 0) return;
  sortAllChildren();
  forEachChildSafely([dt](CCNode* child) { child->postFrameUpdate(dt); }, [](CCNode* child) {
    return child->m_uPostHooksBelow > 0 || (child->frameHooks() & kPostFrameHook);
  });
}

void CCNode::onScreenResize(const CCSize& winSize) {
  sortAllChildren();
  forEachChildSafely([&winSize](CCNode* child) { child->onScreenResize(winSize); });
}

// ---- Hierarchy ----

void CCNode::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0); }

void CCNode::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : 0); }

// The other overloads end here. A null child, one that already has a parent, or one that would
// close a loop is logged and leaves the tree untouched. The child is fully linked and counted
// before onEnter() runs, so its callbacks see a finished tree.
void CCNode::addChild(CCNode* child, int zOrder, int tag) {
  if (!child) {
    CCLog("CCNode::addChild: null child ignored");
    return;
  }
  if (child->m_pParent) {
    CCLog("CCNode::addChild: child already has a parent; ignored");
    return;
  }
  // Starts at this node, so adding a node to itself is caught as well. A loop would make every
  // climb along m_pParent endless.
  for (CCNode* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_pParent) {
    if (ancestor == child) {
      CCLog("CCNode::addChild: a node cannot contain itself; ignored");
      return;
    }
  }
  if (!m_pChildren) {
    m_pChildren = CCArray::createWithCapacity(4);
    // The array comes back autoreleased; this reference is the one the destructor gives up.
    m_pChildren->retain();
  }
  insertChild(child, zOrder);
  child->setTag(tag);
  child->setParent(this);
  countFrameHooksOf(child, +1);
  // A running parent has already entered, so the new child is brought up to date at once.
  if (m_bRunning) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void CCNode::insertChild(CCNode* child, int z) {
  // The child is only appended here; sortAllChildren() moves it to its place when the order is
  // next needed.
  m_bReorderChildDirty = true;
  noteOrderPending();
  noteChildListChange();
  m_pChildren->addObject(child);
  child->_setZOrder(z);
  child->setOrderOfArrival(s_globalOrderOfArrival++);
}

// Looks at direct children only and returns the first match in list order, so with duplicate tags
// the answer can change after a sort.
CCNode* CCNode::getChildByTag(int tag) {
  if (!m_pChildren) return nullptr;
  for (CCObject* object : m_pChildren->data()) {
    auto* node = static_cast<CCNode*>(object);
    if (node->m_nTag == tag) return node;
  }
  return nullptr;
}

// Makes an empty list on first use, so callers get an array even from a node without children. The
// node keeps ownership of it.
CCArray* CCNode::getChildren() {
  if (!m_pChildren) {
    m_pChildren = CCArray::createWithCapacity(4);
    m_pChildren->retain();
  }
  return m_pChildren;
}

unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup) {
  if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
  if (!m_pChildren || !child) return;
  // Nodes that are not direct children are ignored, so removing a grandchild through this node
  // does nothing.
  if (m_pChildren->containsObject(child)) detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int tag, bool cleanup) {
  if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
  if (!m_pChildren || m_pChildren->count() == 0) return;
  // The children stay in the list with their parent set while their exit callbacks run, and the
  // list is emptied only after the walk.
  forEachChildSafely([this, cleanup](CCNode* child) {
    if (m_bRunning) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) child->cleanup();
    // A callback may have taken it away already.
    if (child->m_pParent == this) child->setParent(nullptr);
  });
  noteChildListChange();
  m_pChildren->removeAllObjects();
  // Every child is gone: so is every hooked node below.
  for (CCNode* node = m_pParent; node != nullptr; node = node->m_pParent) {
    node->m_uPreHooksBelow -= m_uPreHooksBelow;
    node->m_uPostHooksBelow -= m_uPostHooksBelow;
    node->m_uOwnTransformsBelow -= m_uOwnTransformsBelow;
  }
  // Zeroed only now, since the loop above still needed these totals. This node's own hooks stay
  // counted in its ancestors, because it remains in the tree.
  m_uPreHooksBelow = m_uPostHooksBelow = m_uOwnTransformsBelow = 0;
}

void CCNode::detachChild(CCNode* child, bool doCleanup) {
  // Keep the child alive through its exit callbacks.
  child->retain();
  if (m_bRunning) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (doCleanup) child->cleanup();
  // The callbacks may have removed it already.
  if (child->m_pParent == this && m_pChildren->containsObject(child)) {
    // Counted after the callbacks, which may have changed what hangs below the child.
    countFrameHooksOf(child, -1);
    child->setParent(nullptr);
    noteChildListChange();
    m_pChildren->removeObject(child);
  }
  // May free the child, so nothing can touch it after this.
  child->release();
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
  if (!child || child->m_pParent != this) return;
  m_bReorderChildDirty = true;
  noteOrderPending();
  noteChildListChange();
  // A new arrival number puts the child last among siblings of the same z, even if its z is
  // unchanged: with arrivals 5 and 6, reordering the first gives it 7 and it is drawn on top.
  child->setOrderOfArrival(s_globalOrderOfArrival++);
  child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren() {
  if (!m_bReorderChildDirty || !m_pChildren) return;
  // Sorting moves entries, and a walk reading the list by index would otherwise skip or repeat
  // children.
  noteChildListChange();
  auto& nodes = m_pChildren->data();
  std::stable_sort(nodes.begin(), nodes.end(), [](CCObject* l, CCObject* r) {
    auto* a = static_cast<CCNode*>(l);
    auto* b = static_cast<CCNode*>(r);
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
  });
  // Only this node's own mark is cleared; m_bOrderPendingBelow is left to noteChildOrderSettled().
  m_bReorderChildDirty = false;
}

void CCNode::setZOrder(int zOrder) {
  _setZOrder(zOrder);
  // Without a parent only the value is kept, and addChild(child) uses it later.
  if (m_pParent) m_pParent->reorderChild(this, zOrder);
}

// ---- Geometry ----

void CCNode::setPosition(const CCPoint& position) {
  m_obPosition = position;
  setTransformDirty();
}

void CCNode::setPosition(float x, float y) { setPosition(CCPoint(x, y)); }

void CCNode::getPosition(float* x, float* y) const {
  if (x) *x = m_obPosition.x;
  if (y) *y = m_obPosition.y;
}

void CCNode::setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }
void CCNode::setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }

void CCNode::setScale(float scale) {
  m_fScaleX = m_fScaleY = scale;
  setTransformDirty();
}

void CCNode::setScale(float scaleX, float scaleY) {
  m_fScaleX = scaleX;
  m_fScaleY = scaleY;
  setTransformDirty();
}

void CCNode::setScaleX(float scaleX) {
  m_fScaleX = scaleX;
  setTransformDirty();
}

void CCNode::setScaleY(float scaleY) {
  m_fScaleY = scaleY;
  setTransformDirty();
}

void CCNode::setRotation(float degrees) {
  m_fRotationX = m_fRotationY = degrees;
  setTransformDirty();
}

// Turns the node's y axis, while m_fRotationY turns its x axis; unequal values shear the node.
void CCNode::setRotationX(float degrees) {
  m_fRotationX = degrees;
  setTransformDirty();
}

void CCNode::setRotationY(float degrees) {
  m_fRotationY = degrees;
  setTransformDirty();
}

void CCNode::setSkewX(float degrees) {
  m_fSkewX = degrees;
  setTransformDirty();
}

void CCNode::setSkewY(float degrees) {
  m_fSkewY = degrees;
  setTransformDirty();
}

void CCNode::setAnchorPoint(const CCPoint& anchor) {
  if (anchor.equals(m_obAnchorPoint)) return;
  m_obAnchorPoint = anchor;
  // The anchor is a fraction of the content size and this is the same point in node units: (0.5,
  // 0.5) on 200 by 100 gives (100, 50). setContentSize() has to recompute it as well.
  m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * anchor.x, m_obContentSize.height * anchor.y);
  setTransformDirty();
}

void CCNode::setContentSize(const CCSize& size) {
  if (size.equals(m_obContentSize)) return;
  m_obContentSize = size;
  m_obAnchorPointInPoints = CCPoint(size.width * m_obAnchorPoint.x, size.height * m_obAnchorPoint.y);
  setTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
  if (ignore == m_bIgnoreAnchorPointForPosition) return;
  m_bIgnoreAnchorPointForPosition = ignore;
  setTransformDirty();
}

// The box is in the parent's space and upright, so turning the node makes it grow: a 100 by 100
// node at 45 degrees gives about 141 by 141. Children are not included.
CCRect CCNode::boundingBox() {
  const CCRect rect(0, 0, m_obContentSize.width, m_obContentSize.height);
  return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

// ---- Transforms ----

CCAffineTransform CCNode::nodeToParentTransform() {
  if (!m_bTransformDirty) return m_sTransform;

  float x = m_obPosition.x;
  float y = m_obPosition.y;
  // Cancels the anchor shift made further down for an unscaled, unrotated node, so the position
  // places the bottom left corner: at x 10 with an anchor offset of 100, 110 is reached here and
  // 10 again after the shift.
  if (m_bIgnoreAnchorPointForPosition) {
    x += m_obAnchorPointInPoints.x;
    y += m_obAnchorPointInPoints.y;
  }

  // Clockwise degrees: negate for the mathematical angle.
  float cx = 1, sx = 0, cy = 1, sy = 0;
  if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
    const float radiansX = -CC_DEGREES_TO_RADIANS(m_fRotationX);
    const float radiansY = -CC_DEGREES_TO_RADIANS(m_fRotationY);
    cx = std::cos(radiansX);
    sx = std::sin(radiansX);
    cy = std::cos(radiansY);
    sy = std::sin(radiansY);
  }

  const bool needsSkew = m_fSkewX != 0.0f || m_fSkewY != 0.0f;
  const CCPoint& ap = m_obAnchorPointInPoints;
  // Without skew the anchor offset folds into the translation.
  if (!needsSkew && !ap.equals(CCPointZero)) {
    // Places the anchor point on the position. With position x 300, anchor offset 100, scale 2 and
    // no rotation, x becomes 300 - 200 = 100, and the anchor lands at 100 + 100 * 2 = 300.
    x += cy * -ap.x * m_fScaleX + -sx * -ap.y * m_fScaleY;
    y += sy * -ap.x * m_fScaleX + cx * -ap.y * m_fScaleY;
  }

  m_sTransform = CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);

  if (needsSkew) {
    const CCAffineTransform skew = CCAffineTransformMake(
        1.0f, std::tan(CC_DEGREES_TO_RADIANS(m_fSkewY)), std::tan(CC_DEGREES_TO_RADIANS(m_fSkewX)), 1.0f,
        0.0f, 0.0f);
    m_sTransform = CCAffineTransformConcat(skew, m_sTransform);
    // With skew the anchor shift must act on points before the skew does, so it cannot be folded
    // into x and y above.
    if (!ap.equals(CCPointZero)) m_sTransform = CCAffineTransformTranslate(m_sTransform, -ap.x, -ap.y);
  }

  m_bTransformDirty = false;
  return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
  // The inverse has its own flag because nodeToParentTransform() clears the other one whenever the
  // transform alone is asked for.
  if (m_bInverseDirty || m_bTransformDirty) {
    m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
    m_bInverseDirty = false;
  }
  return m_sInverse;
}

// Joins the 2D transforms from this node up to the root. Cameras and m_fVertexZ play no part, so a
// node drawn through a camera can appear elsewhere than this says.
CCAffineTransform CCNode::nodeToWorldTransform() {
  CCAffineTransform t = nodeToParentTransform();
  for (CCNode* p = m_pParent; p != nullptr; p = p->getParent()) {
    t = CCAffineTransformConcat(t, p->nodeToParentTransform());
  }
  return t;
}

// Computed anew on each call, up through all ancestors; a caller converting many points can keep
// the result.
CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
  return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
  return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
  return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
  return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

// ---- Drawing ----

void CCNode::transform() {
  kmMat4 matrix;
  const CCAffineTransform t = nodeToParentTransform();
  CGAffineToGL(&t, matrix.mat);
  // The z part of the translation in a column-major matrix, which the 2D transform has no room
  // for.
  matrix.mat[14] = m_fVertexZ;
  kmGLMultMatrix(&matrix);

  // The camera looks at the node around its anchor point.
  if (m_pCamera && m_pCamera->isDirty()) {
    const CCPoint& ap = m_obAnchorPointInPoints;
    const bool aroundAnchor = !ap.equals(CCPointZero);
    // The matrix multiplied last acts first on the points: they move so that the anchor is at the
    // origin, go through the camera, and move back.
    if (aroundAnchor) kmGLTranslatef(ap.x, ap.y, 0);
    m_pCamera->locate();
    if (aroundAnchor) kmGLTranslatef(-ap.x, -ap.y, 0);
  }
}

// Recurses first, so the matrices are multiplied from the root down. This node's own transform is
// not applied.
void CCNode::transformAncestors() {
  if (!m_pParent) return;
  m_pParent->transformAncestors();
  m_pParent->transform();
}

void CCNode::visit() {
  // Children are reached only from here, so hiding a node hides everything below it.
  if (!m_bVisible) return;
  const CCDrawTracking::NodeScope drawing(this);
  kmGLPushMatrix();
  transform();

  if (m_pChildren && m_pChildren->count() > 0) {
    sortAllChildren();
    // Index-based with bounds checks: a child's visit may change the list,
    // and a child that removes itself stays alive until its visit returns.
    auto& nodes = m_pChildren->data();
    const auto visitChild = [](CCNode* child) {
      child->retain();
      child->visit();
      child->release();
    };
    // The list is sorted, so negative z forms its front part. With z of -1, 0 and 2, the first
    // child is visited, then draw() runs, then the other two; i carries on from where the first
    // loop stopped.
    std::size_t i = 0;
    for (; i < nodes.size(); ++i) {
      auto* child = static_cast<CCNode*>(nodes[i]);
      if (child->getZOrder() >= 0) break;
      visitChild(child);
    }
    draw();
    for (; i < nodes.size(); ++i) visitChild(static_cast<CCNode*>(nodes[i]));
  } else {
    draw();
  }

  kmGLPopMatrix();
}

// The counterpart of visit() for a walk: it computes the same placement but records items instead
// of drawing. The two must be changed together, or the damage boxes will no longer match what is
// drawn.
void CCNode::describeVisit(CCDrawWalk& walk, const CCAffineTransform& parentToWorld) {
  if (!m_bVisible) return;
  // A depth offset is not in the 2D transform.
  if (m_fVertexZ != 0.0f) walk.addUnbounded();
  const CCAffineTransform toParent = nodeToParentTransform();
  CCAffineTransform toWorld = CCAffineTransformConcat(toParent, parentToWorld);
  if (m_pCamera && m_pCamera->isDirty()) {
    // transform() applies the camera around the anchor: in 2D when it only
    // moves, turns or scales the plane (the run's camera slides along it).
    float m[16];
    m_pCamera->lookAtMatrix(m);
    // Checks that the matrix has no perspective terms and that z adds nothing to x or y. The six
    // numbers taken below then give x and y completely.
    const bool planar = m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1 && m[8] == 0 && m[9] == 0;
    if (!planar) walk.addUnbounded();
    const CCPoint& ap = m_obAnchorPointInPoints;
    const CCAffineTransform camera = CCAffineTransformMake(m[0], m[1], m[4], m[5], m[12], m[13]);
    // The first argument of a concat acts first: the anchor goes to the origin, the camera
    // applies, and the anchor goes back.
    const CCAffineTransform aroundAnchor = CCAffineTransformConcat(
        CCAffineTransformConcat(CCAffineTransformMake(1, 0, 0, 1, -ap.x, -ap.y), camera),
        CCAffineTransformMake(1, 0, 0, 1, ap.x, ap.y));
    toWorld = CCAffineTransformConcat(aroundAnchor, toWorld);
  }
  describeDrawing(walk, toWorld);
}

// A plain node draws nothing of its own, hence the empty function.
void CCNode::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  describeAround(walk, toWorld, [] {});
}

// Follows the order of visit(): children behind, the node itself, children in front. The tracker
// compares items by position, so the order is part of the result. A registered describer takes the
// place of self.
void CCNode::describeAround(CCDrawWalk& walk, const CCAffineTransform& toWorld, const std::function<void()>& self) {
  if (!walk.trusts(this)) walk.addUnbounded();
  const bool children = m_pChildren && m_pChildren->count() > 0;
  if (children) {
    sortAllChildren();
    walk.walkChildren(this, toWorld, true);
  }
  if (CCDrawTracking::Describer describer = CCDrawTracking::describerOf(this)) {
    describer(this, walk, toWorld);
  } else {
    self();
  }
  if (children) walk.walkChildren(this, toWorld, false);
}

void CCNode::visitWithoutDrawing() {
  if (!m_bVisible) return;
  // Called for its side effect of refreshing the cached transform; the result is not needed.
  nodeToParentTransform();
  visitChildrenWithoutDrawing();
}

void CCNode::visitChildrenWithoutDrawing() {
  if (!m_pChildren) return;
  sortAllChildren();
  // By index: settling a transform changes no list, but stay as safe as visit().
  auto& nodes = m_pChildren->data();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    auto* child = static_cast<CCNode*>(nodes[i]);
    if (child->needsUndrawnVisit()) child->visitWithoutDrawing();
  }
  // Has to follow the loop, since it reads the marks the children have just had a chance to clear.
  noteChildOrderSettled();
}

CCCamera* CCNode::getCamera() {
  // Created on first use. The reference from new belongs to the node and is released in its
  // destructor, so callers don't own the result.
  if (!m_pCamera) m_pCamera = new CCCamera();
  return m_pCamera;
}

void CCNode::setShaderProgram(CCGLProgram* program) {
  if (program == m_pShaderProgram) return;
  // Retained before the old one is released, in case the old object holds the last reference to
  // the new one. setUserObject() keeps the same order.
  CC_SAFE_RETAIN(program);
  CC_SAFE_RELEASE(m_pShaderProgram);
  m_pShaderProgram = program;
}

void CCNode::setUserObject(CCObject* object) {
  if (object == m_pUserObject) return;
  CC_SAFE_RETAIN(object);
  CC_SAFE_RELEASE(m_pUserObject);
  m_pUserObject = object;
}

// ---- Lifecycle ----

void CCNode::onEnter() {
  // The children enter while m_bRunning is still false here, so during their onEnter() this node
  // does not count as running.
  forEachChildSafely([](CCNode* child) { child->onEnter(); });
  resumeSchedulerAndActions();
  m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish() {
  forEachChildSafely([](CCNode* child) { child->onEnterTransitionDidFinish(); });
}

void CCNode::onExitTransitionDidStart() {
  forEachChildSafely([](CCNode* child) { child->onExitTransitionDidStart(); });
}

void CCNode::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the children exit, so a child that removes itself in onExit() is not sent a
  // second one by detachChild().
  m_bRunning = false;
  forEachChildSafely([](CCNode* child) { child->onExit(); });
}

// Ends the actions and schedules of the whole subtree for good. Removal without cleanup leaves
// them merely paused by onExit(), and onEnter() resumes them if the node is added again.
void CCNode::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  forEachChildSafely([](CCNode* child) { child->cleanup(); });
}

}  // namespace cocos2d
