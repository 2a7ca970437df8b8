/*
 * Checks the arithmetic that places a node: its transform into the parent and back, conversions to
 * and from world space, the bounding box and the camera matrix. A table of cases runs through one
 * parameterised test, and the remaining tests cover skew, nested parents and an overridden
 * transform. Nothing is drawn, so the results come straight from the node and camera methods. Most
 * comparisons allow a small tolerance because rotation goes through floating-point sine and
 * cosine.
 */
#include <gtest/gtest.h>

#include "nodes/CCCamera.h"
#include "nodes/CCNode.h"

using namespace cocos2d;

namespace {

// The rows below fill these fields by position, so a new or moved field means changing every row.
struct TransformCase {
  const char* what;
  CCPoint position;
  CCPoint anchor;
  CCSize size;
  float scaleX, scaleY;
  float rotation;  // clockwise degrees
  CCPoint local;   // point in node space
  CCPoint parent;  // expected point in parent space
};

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, MapsNodePointsIntoTheParent) {
  const TransformCase& c = GetParam();
  CCNode* node = CCNode::create();
  node->setContentSize(c.size);
  node->setAnchorPoint(c.anchor);
  node->setPosition(c.position);
  node->setScaleX(c.scaleX);
  node->setScaleY(c.scaleY);
  node->setRotation(c.rotation);

  // For "scale about anchor", the point (4, 4) less the anchor (2, 2) is (2, 2), and scaling by 2
  // and 3 gives (4, 6) with the position at zero.
  const CCPoint mapped = CCPointApplyAffineTransform(c.local, node->nodeToParentTransform());
  EXPECT_NEAR(mapped.x, c.parent.x, 1e-3) << c.what;
  EXPECT_NEAR(mapped.y, c.parent.y, 1e-3) << c.what;

  // Maps the result back with the inverse, which exists only while neither scale is zero; a new
  // row has to keep to that.
  const CCPoint back = CCPointApplyAffineTransform(mapped, node->parentToNodeTransform());
  EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.what;
  EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.what;
}

// In "rotation about anchor", (2, 1) less the anchor (1, 1) is (1, 0), a clockwise quarter turn
// makes it (0, -1), and adding the position (5, 5) gives (5, 4).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"translation", {10, 20}, {0, 0}, {4, 4}, 1, 1, 0, {1, 2}, {11, 22}},
        TransformCase{"anchor centre", {10, 20}, {0.5f, 0.5f}, {4, 6}, 1, 1, 0, {2, 3}, {10, 20}},
        TransformCase{"scale about anchor", {0, 0}, {0.5f, 0.5f}, {4, 4}, 2, 3, 0, {4, 4}, {4, 6}},
        TransformCase{"negative scale flips", {0, 0}, {0, 0}, {4, 4}, -1, 1, 0, {3, 1}, {-3, 1}},
        // Clockwise: +x turns towards -y.
        TransformCase{"rotation is clockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        TransformCase{"rotation about anchor", {5, 5}, {0.5f, 0.5f}, {2, 2}, 1, 1, 90, {2, 1}, {5, 4}},
        TransformCase{"scale then rotate", {0, 0}, {0, 0}, {0, 0}, 2, 2, 180, {1, 1}, {-2, -2}}));

TEST(NodeTransform, SkewShearsAlongTheOtherAxis) {
  CCNode* node = CCNode::create();
  node->setSkewX(45);
  const CCPoint p = CCPointApplyAffineTransform(CCPoint(0, 2), node->nodeToParentTransform());
  // The shear adds y * tan(45) to x, so (0, 2) becomes (2, 2) and y is unchanged.
  EXPECT_NEAR(p.x, 2.0f, 1e-4);
  EXPECT_NEAR(p.y, 2.0f, 1e-4);
}

TEST(NodeTransform, IgnoringTheAnchorPlacesTheOrigin) {
  CCNode* node = CCNode::create();
  node->setContentSize(CCSize(10, 10));
  node->setAnchorPoint(CCPoint(0.5f, 0.5f));
  node->ignoreAnchorPointForPosition(true);
  node->setPosition(CCPoint(3, 4));
  // With the anchor respected, the origin would land at (-2, -1), half the size below the
  // position.
  const CCPoint origin = CCPointApplyAffineTransform(CCPointZero, node->nodeToParentTransform());
  EXPECT_NEAR(origin.x, 3.0f, 1e-5);
  EXPECT_NEAR(origin.y, 4.0f, 1e-5);
}

TEST(NodeConversions, WorldAndNodeSpaceThroughNestedParents) {
  CCNode* root = CCNode::create();
  root->setPosition(CCPoint(100, 50));
  root->setScale(2.0f);
  CCNode* child = CCNode::create();
  child->setPosition(CCPoint(10, 0));
  child->setRotation(90);
  child->setContentSize(CCSize(4, 2));
  child->setAnchorPoint(CCPoint(0.5f, 0.5f));
  root->addChild(child);

  // Child point (2, 1) is its anchor -> at (10, 0) in root -> (120, 50) in world.
  const CCPoint anchorWorld = child->convertToWorldSpace(CCPoint(2, 1));
  EXPECT_NEAR(anchorWorld.x, 120.0f, 1e-3);
  EXPECT_NEAR(anchorWorld.y, 50.0f, 1e-3);
  // The AR variants measure from the anchor, so their zero is the same place as node point (2, 1).
  EXPECT_TRUE(child->convertToWorldSpaceAR(CCPointZero).fuzzyEquals(anchorWorld, 1e-3f));

  // One unit along the child's x goes clockwise (down) and is doubled by root.
  const CCPoint right = child->convertToWorldSpaceAR(CCPoint(1, 0));
  EXPECT_NEAR(right.x, 120.0f, 1e-3);
  EXPECT_NEAR(right.y, 48.0f, 1e-3);

  // Undoes the parents from the outside in: (120, 48) less (100, 50), halved, is (10, -1) in root;
  // less the child's position it is (0, -1), turned back it is (1, 0), and adding the anchor (2,
  // 1) gives (3, 1). The AR call below leaves out that last step.
  const CCPoint local = child->convertToNodeSpace(CCPoint(120, 48));
  EXPECT_NEAR(local.x, 3.0f, 1e-3);
  EXPECT_NEAR(local.y, 1.0f, 1e-3);
  const CCPoint localAR = child->convertToNodeSpaceAR(CCPoint(120, 48));
  EXPECT_NEAR(localAR.x, 1.0f, 1e-3);
  EXPECT_NEAR(localAR.y, 0.0f, 1e-3);
}

TEST(NodeConversions, CameraDoesNotAffectConversions) {
  CCNode* node = CCNode::create();
  node->setPosition(CCPoint(7, 9));
  // The camera takes part in drawing only, so even a large shift must leave the converted point at
  // the node's position.
  node->getCamera()->setEyeXYZ(50, 50, 1);
  node->getCamera()->setCenterXYZ(50, 50, 0);
  EXPECT_TRUE(node->convertToWorldSpace(CCPointZero).equals(CCPoint(7, 9)));
}

TEST(NodeGeometry, BoundingBoxCoversTheTransformedContent) {
  CCNode* node = CCNode::create();
  node->setContentSize(CCSize(10, 4));
  node->setAnchorPoint(CCPoint(0.5f, 0.5f));
  node->setPosition(CCPoint(20, 20));
  node->setRotation(90);
  // The quarter turn swaps the sides, so 10x4 becomes 4 wide and 10 high around (20, 20), which
  // puts the corner at (20 - 2, 20 - 5).
  const CCRect box = node->boundingBox();
  EXPECT_NEAR(box.origin.x, 18.0f, 1e-3);
  EXPECT_NEAR(box.origin.y, 15.0f, 1e-3);
  EXPECT_NEAR(box.size.width, 4.0f, 1e-3);
  EXPECT_NEAR(box.size.height, 10.0f, 1e-3);
}

TEST(NodeGeometry, AnchorInPointsFollowsContentSize) {
  CCNode* node = CCNode::create();
  EXPECT_TRUE(node->getAnchorPoint().equals(CCPointZero));
  // Set while the size is still zero, so the anchor in points has to be worked out again when the
  // size arrives: 0.25 * 8 = 2 and 1 * 6 = 6.
  node->setAnchorPoint(CCPoint(0.25f, 1.0f));
  node->setContentSize(CCSize(8, 6));
  EXPECT_TRUE(node->getAnchorPointInPoints().equals(CCPoint(2, 6)));
}

// The virtual transform is what placement and conversions use.
class OffsetNode : public CCNode {
 public:
  // The shift is applied in node space, before the base transform. The node here is neither scaled
  // nor rotated, so it simply adds 100 to x and (1, 1) turns into (101, 1).
  CCAffineTransform nodeToParentTransform() override {
    return CCAffineTransformTranslate(CCNode::nodeToParentTransform(), 100, 0);
  }
};

TEST(NodeTransform, OverriddenTransformDrivesConversions) {
  OffsetNode node;
  node.setPosition(CCPoint(1, 1));
  EXPECT_TRUE(node.convertToWorldSpace(CCPointZero).equals(CCPoint(101, 1)));
}

}  // namespace

namespace {

// Follows the dirty flag through a full round: clear on a new camera, set once eye or centre is
// changed, and clear again after restore().
TEST(NodeCamera, LookAtFromJustAboveTheCentreIsATranslation) {
  CCCamera camera;
  EXPECT_FALSE(camera.isDirty());
  camera.setCenterXYZ(120, -40, 0);
  // Eye and centre share x and y, so the view runs straight along z and no rotation enters the
  // matrix. The gap in z must not be zero, or there would be no direction to look in.
  camera.setEyeXYZ(120, -40, 0.0001f);
  EXPECT_TRUE(camera.isDirty());
  float m[16];
  camera.lookAtMatrix(m);
  // Column-major: identity rotation, translation (-120, 40) in x/y.
  EXPECT_NEAR(m[0], 1.0f, 1e-5);
  EXPECT_NEAR(m[5], 1.0f, 1e-5);
  EXPECT_NEAR(m[10], 1.0f, 1e-5);
  EXPECT_NEAR(m[1], 0.0f, 1e-5);
  EXPECT_NEAR(m[4], 0.0f, 1e-5);
  EXPECT_NEAR(m[12], -120.0f, 1e-3);
  EXPECT_NEAR(m[13], 40.0f, 1e-3);
  camera.restore();
  EXPECT_FALSE(camera.isDirty());
  float x, y, z;
  // Shows that restore() puts the values back as well as the flag: the centre's x was 120 and is 0
  // again.
  camera.getCenterXYZ(&x, &y, &z);
  EXPECT_EQ(x, 0.0f);
}

}  // namespace
