// The two frame conversions of a mounted part: the chassis centre maps to the
// node's centre, one scale unit to the node's height, and going there and back
// returns the point for any chassis size and scale.
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "garage/NodeCenterPoint.h"

using cocos2d::CCNode;
using cocos2d::CCPoint;
using cocos2d::CCSize;

namespace {

TEST(NodeCenterPoint, PlacesPhysicsPointsInTheNodeFrame) {
  CCNode node;
  node.setContentSize(CCSize(512, 256));
  const CCPoint centre = toNodeCenterPoint(CCPoint(0, 0), &node, 2.0f);
  EXPECT_FLOAT_EQ(centre.x, 256);
  EXPECT_FLOAT_EQ(centre.y, 128);
  // Half the scale up and right: half the node's height from the centre, on both axes.
  const CCPoint corner = toNodeCenterPoint(CCPoint(1.0f, 1.0f), &node, 2.0f);
  EXPECT_FLOAT_EQ(corner.x, 256 + 128);
  EXPECT_FLOAT_EQ(corner.y, 128 + 128);
}

TEST(NodeCenterPoint, RoundTripsForAnySizeAndScale) {
  const struct {
    CCSize size;
    float scale;
  } cases[] = {{CCSize(512, 512), 4.0f}, {CCSize(256, 128), 0.75f}, {CCSize(100, 300), 9.5f}, {CCSize(1, 1), 0.01f}};
  const CCPoint points[] = {CCPoint(0, 0), CCPoint(-1.25f, 0.5f), CCPoint(3.0f, -2.0f)};
  for (const auto& c : cases) {
    CCNode node;
    node.setContentSize(c.size);
    for (const CCPoint& p : points) {
      const CCPoint back = fromNodeCenterPoint(toNodeCenterPoint(p, &node, c.scale), &node, c.scale);
      EXPECT_NEAR(back.x, p.x, 1e-4f) << c.size.width << "x" << c.size.height << " scale " << c.scale;
      EXPECT_NEAR(back.y, p.y, 1e-4f) << c.size.width << "x" << c.size.height << " scale " << c.scale;
    }
  }
}

TEST(NodeCenterPoint, AnEmptyNodeOrZeroScaleGivesFiniteAnswers) {
  CCNode empty;
  const CCPoint out = fromNodeCenterPoint(CCPoint(5, 5), &empty, 2.0f);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 0);
  CCNode node;
  node.setContentSize(CCSize(64, 32));
  const CCPoint centre = toNodeCenterPoint(CCPoint(3, 4), &node, 0.0f);
  EXPECT_FLOAT_EQ(centre.x, 32);
  EXPECT_FLOAT_EQ(centre.y, 16);
}

}  // namespace
