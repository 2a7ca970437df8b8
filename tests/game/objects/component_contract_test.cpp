// The defaults every track component inherits.
#include <gtest/gtest.h>

#include "objects/GameComponent.h"

using namespace cocos2d;

namespace {

TEST(ComponentContract, PlainComponentReportsItsStartHeightAndNoStep) {
  CCPoolManager::sharedPoolManager()->push();
  GameComponent* c = GameComponent::create(CCPoint(10.0f, 3.0f), CCPoint(20.0f, 3.0f));
  ASSERT_NE(c, nullptr);
  for (float x : {10.0f, 15.0f, 19.99f}) EXPECT_FLOAT_EQ(c->getHeightAt(x), 3.0f) << x;
  EXPECT_FLOAT_EQ(c->getGroundOffset(), 0.0f);
  EXPECT_FLOAT_EQ(c->getStartPoint().x, 10.0f);
  EXPECT_FLOAT_EQ(c->getEndPoint().x, 20.0f);
  EXPECT_EQ(c->getPosition().x, 0.0f);  // the node stays at the origin; its bodies are in world units
  c->setPaused(false);
  c->setPaused(false);
  c->setPaused(true);
  c->setPaused(true);
  EXPECT_FLOAT_EQ(c->getHeightAt(12.0f), 3.0f);
  CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace
