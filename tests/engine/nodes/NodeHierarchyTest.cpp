/*
 * Checks how nodes are kept in a tree: sibling order, lookup by tag, refused additions, reference
 * counts, enter and exit callbacks, and opacity and colour passed from parent to child. The trees
 * are built by hand without a running scene, so a test that needs lifecycle callbacks calls them
 * on the root itself. Nodes come from create() and belong to the autorelease pool, which is why
 * raw pointers stay usable within a test until the pool is popped. The lifecycle tests share one
 * string log among their nodes and compare its order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestNodes.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "nodes/CCLayer.h"
#include "nodes/CCNodeRGBA.h"
#include "nodes/CCScene.h"

using namespace cocos2d;
using scene_test::RecordingNode;

namespace {

// Sorts before reading, because adding or reordering a child may leave the array unsorted until
// sortAllChildren() runs. Without that call the tags could come back in insertion order.
std::vector<int> childTags(CCNode* parent) {
  parent->sortAllChildren();
  std::vector<int> tags;
  CCObject* object = nullptr;
  CCARRAY_FOREACH(parent->getChildren(), object) { tags.push_back(static_cast<CCNode*>(object)->getTag()); }
  return tags;
}

CCNode* tagged(int tag) {
  CCNode* node = CCNode::create();
  node->setTag(tag);
  return node;
}

TEST(NodeZOrder, TiesKeepInsertionOrderAndReorderMovesBehindNewSiblings) {
  CCNode* parent = CCNode::create();
  parent->addChild(tagged(1), 0);
  parent->addChild(tagged(2), -1);
  parent->addChild(tagged(3), 0);
  parent->addChild(tagged(4), 5);
  parent->addChild(tagged(5), 0);
  // Tag 2 is alone at z -1, tags 1, 3 and 5 share z 0 in the order they were added, and tag 4 is
  // last at z 5.
  EXPECT_EQ(childTags(parent), (std::vector<int>{2, 1, 3, 5, 4}));

  // Same z again: still goes last among its z-siblings.
  parent->reorderChild(parent->getChildByTag(1), 0);
  EXPECT_EQ(childTags(parent), (std::vector<int>{2, 3, 5, 1, 4}));

  // Tag 4 drops from z 5 to -1, where tag 2 already sits, so it lands behind tag 2 and not at the
  // very front.
  parent->getChildByTag(4)->setZOrder(-1);
  EXPECT_EQ(childTags(parent), (std::vector<int>{2, 4, 3, 5, 1}));
}

TEST(NodeZOrder, AddChildWithoutZUsesThePresetZOrder) {
  CCNode* parent = CCNode::create();
  CCNode* front = tagged(1);
  // Stores the z while the node has no parent. The addChild() overload without a z then has to
  // pick up this 3 and not reset it to 0, which puts tag 1 after tag 2.
  front->_setZOrder(3);
  parent->addChild(front);
  parent->addChild(tagged(2));
  EXPECT_EQ(front->getZOrder(), 3);
  EXPECT_EQ(childTags(parent), (std::vector<int>{2, 1}));
}

TEST(NodeHierarchy, TagsLookupAndRemoval) {
  CCNode* parent = CCNode::create();
  // The tag passed to addChild() replaces the one set earlier, so the child answers to 11 and no
  // longer to 7.
  parent->addChild(tagged(7), 0, 11);
  EXPECT_NE(parent->getChildByTag(11), nullptr);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  parent->removeChildByTag(11);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  parent->removeChildByTag(99);  // absent: nothing happens
}

TEST(NodeHierarchy, RejectsSecondParentAndNull) {
  CCNode* a = CCNode::create();
  CCNode* b = CCNode::create();
  CCNode* child = CCNode::create();
  a->addChild(child);
  // The child already belongs to a, so this call and the null one below must leave both parents as
  // they were.
  b->addChild(child);
  b->addChild(nullptr);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0u);

  // No cycles: neither itself nor an ancestor can become a child.
  CCNode* grandchild = CCNode::create();
  child->addChild(grandchild);
  // The chain is a, child, grandchild; putting a below grandchild would close a loop, and a
  // recursive walk would never end.
  grandchild->addChild(a);
  grandchild->addChild(grandchild);
  EXPECT_EQ(grandchild->getChildrenCount(), 0u);
  EXPECT_EQ(a->getParent(), nullptr);

  // Reordering a node that is not a child changes nothing.
  b->reorderChild(grandchild, 9);
  EXPECT_EQ(grandchild->getZOrder(), 0);
}

TEST(NodeHierarchy, RemoveFromParentReleasesTheChild) {
  // The director and its services are created on first use; count after.
  CCDirector::sharedDirector()->getScheduler();
  CCDirector::sharedDirector()->getActionManager();
  // Empties the pool before counting. Objects still waiting there would otherwise be freed by the
  // later pop and pull the count below the starting value.
  CCPoolManager::sharedPoolManager()->pop();
  const long before = CCObject::liveObjectCount();
  {
    CCNode* parent = CCNode::create();
    // Keeps the parent alive through the pop below, which drops the reference the pool holds.
    parent->retain();
    CCNode* child = CCNode::create();
    parent->addChild(child);
    CCPoolManager::sharedPoolManager()->pop();
    // The count goes from 1 at creation to 2 in addChild(), and back to 1 when the pool lets go.
    // The parent now holds the last reference, so the removal below frees the child and the
    // pointer must not be used afterwards.
    EXPECT_EQ(child->retainCount(), 1u);
    child->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
  }
  EXPECT_EQ(CCObject::liveObjectCount(), before);
}

TEST(NodeLifecycle, EnterAndExitReachTheSubtreeInOrder) {
  std::vector<std::string> log;
  RecordingNode* root = RecordingNode::create("root", &log);
  RecordingNode* child = RecordingNode::create("child", &log);
  root->addChild(child);
  EXPECT_FALSE(child->isRunning());

  root->onEnter();
  root->onEnterTransitionDidFinish();
  EXPECT_TRUE(root->isRunning());
  EXPECT_TRUE(child->isRunning());

  // A child added to a running parent enters at once.
  RecordingNode* late = RecordingNode::create("late", &log);
  // The parent has already finished its transition, so the new child gets both enter callbacks
  // within addChild().
  root->addChild(late);
  EXPECT_TRUE(late->isRunning());

  late->removeFromParentAndCleanup(true);
  root->onExit();
  root->cleanup();
  // Each phase runs through the tree, parent first, before the next begins. The late node goes
  // through its whole exit and cleanup on removal, so it is missing from the root's. The root logs
  // no exitStart because the test calls onExit() directly.
  EXPECT_EQ(log, (std::vector<std::string>{"root:enter", "child:enter", "root:enterDone", "child:enterDone",
                                           "late:enter", "late:enterDone", "late:exitStart", "late:exit",
                                           "late:cleanup", "root:exit", "child:exit", "root:cleanup",
                                           "child:cleanup"}));
  EXPECT_FALSE(child->isRunning());
}

TEST(NodeHierarchy, RemoveAllChildrenWithCleanupDetachesEveryChild) {
  std::vector<std::string> log;
  CCNode* parent = CCNode::create();
  CCNode* a = RecordingNode::create("a", &log);
  CCNode* b = RecordingNode::create("b", &log);
  parent->addChild(a);
  parent->addChild(b);
  parent->removeAllChildrenWithCleanup(false);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  // Reading the removed child is possible because the pool still holds a reference to it.
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_TRUE(log.empty()) << "not running and no cleanup: no callbacks";
}

TEST(NodeUserData, UserObjectIsRetainedAndUserDataIsNot) {
  CCNode* node = CCNode::create();
  CCNode* payload = CCNode::create();
  // Compared with a starting value and not a fixed number, since the pool's reference is part of
  // the count.
  const unsigned int before = payload->retainCount();
  node->setUserObject(payload);
  EXPECT_EQ(payload->retainCount(), before + 1);
  node->setUserObject(nullptr);
  EXPECT_EQ(payload->retainCount(), before);
  // A plain stack integer has no reference count, so only its address can be stored and the caller
  // must keep it alive.
  int value = 3;
  node->setUserData(&value);
  EXPECT_EQ(node->getUserData(), &value);
}

TEST(NodeTypes, EachClassReportsItsKind) {
  EXPECT_EQ(CCNode::create()->getNodeType(), kCCNodeTypeNode);
  EXPECT_EQ(CCScene::create()->getNodeType(), kCCNodeTypeScene);
  EXPECT_EQ(CCLayer::create()->getNodeType(), kCCNodeTypeLayer);
}

TEST(NodeLayer, LayerAndSceneIgnoreTheirAnchor) {
  CCLayer* layer = CCLayer::create();
  layer->setContentSize(CCSize(100, 50));
  layer->setPosition(CCPoint(5, 6));
  // If a centre anchor counted here, the origin of this 100x50 layer would land at (-45, -19) and
  // not at (5, 6).
  EXPECT_TRUE(layer->convertToWorldSpace(CCPointZero).equals(CCPoint(5, 6)));
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  EXPECT_TRUE(CCScene::create()->isIgnoreAnchorPointForPosition());
}

TEST(NodeRGBA, CascadingOpacityAndColourMultiplyDownTheTree) {
  CCNodeRGBA* parent = CCNodeRGBA::create();
  CCNodeRGBA* child = CCNodeRGBA::create();
  parent->addChild(child);
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  child->setOpacity(200);
  child->setColor(ccc3(255, 100, 0));

  // The parent changes after the child has its own values, so the new ones must be pushed down to
  // the child's displayed values.
  parent->setOpacity(128);
  parent->setColor(ccc3(128, 255, 255));
  EXPECT_EQ(child->getOpacity(), 200);
  // Integer arithmetic: 200 * 128 / 255 is 100.39, cut to 100. The child's own opacity stays 200,
  // so repeated changes of the parent do not add up.
  EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
  // Each channel is multiplied on its own: red 255 * 128 / 255 gives 128, green 100 * 255 / 255
  // stays 100.
  EXPECT_EQ(child->getDisplayedColor().r, 128);
  EXPECT_EQ(child->getDisplayedColor().g, 100);

  // Without cascading the child keeps its own values.
  parent->setCascadeOpacityEnabled(false);
  CCNodeRGBA* other = CCNodeRGBA::create();
  parent->addChild(other);
  // The parent is still at 128, so cascading would show 90 * 128 / 255 = 45 here.
  other->setOpacity(90);
  EXPECT_EQ(other->getDisplayedOpacity(), 90);
}

TEST(NodeRGBA, OpacityModifiesRgbFlagIsStored) {
  CCNodeRGBA* node = CCNodeRGBA::create();
  EXPECT_FALSE(node->isOpacityModifyRGB());
  node->setOpacityModifyRGB(true);
  EXPECT_TRUE(node->isOpacityModifyRGB());
}

}  // namespace
