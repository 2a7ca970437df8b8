// The coins left behind the car go one a tick, first made first, and the
// floor that spares the walk while nothing is behind never hides one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cocos2d.h"
#include "gameplay/PassedCoinList.h"

namespace {

using cocos2d::CCNode;
using cocos2d::CCPoint;

class PassedCoinListTest : public ::testing::Test {
 protected:
  ~PassedCoinListTest() override {
    for (CCNode* node : made) node->release();
  }
  CCNode* coinAt(float x) {
    CCNode* node = CCNode::create();
    node->retain();
    node->setPosition(CCPoint(x, 0.0f));
    made.push_back(node);
    return node;
  }
  std::vector<CCNode*> made;
};

// What the tick did by walking the whole list every time.
CCNode* walkedFirstBefore(std::vector<CCNode*>& nodes, float limit) {
  auto it = std::find_if(nodes.begin(), nodes.end(), [limit](CCNode* n) { return n->getPositionX() < limit; });
  if (it == nodes.end()) return nullptr;
  CCNode* node = *it;
  nodes.erase(it);
  return node;
}

TEST_F(PassedCoinListTest, SequencesTakeWhatAWalkOfTheWholeListTakes) {
  struct Step {
    char op;  // 'a' add a coin at x, 't' take with limit x, 'r' remove the coin added n-th (x)
    float x;
  };
  const std::vector<std::vector<Step>> cases = {
      // first added goes first, not the leftmost
      {{'a', 5}, {'a', 3}, {'t', 10}, {'t', 10}, {'t', 10}},
      // nothing behind, then a coin made behind the limit
      {{'a', 20}, {'t', 10}, {'a', 4}, {'t', 10}, {'t', 10}},
      // a take that stops early leaves later ones behind findable
      {{'a', 20}, {'a', 8}, {'a', 9}, {'t', 10}, {'t', 10}, {'t', 10}, {'t', 25}},
      // a collected coin leaves, the rest still go in order
      {{'a', 5}, {'a', 6}, {'r', 0}, {'t', 10}, {'t', 10}},
      // the car going back: a lower limit finds nothing, a higher one again
      {{'a', 30}, {'a', 12}, {'t', 40}, {'t', 5}, {'t', 40}, {'t', 40}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    PassedCoinList list;
    std::vector<CCNode*> walked;
    std::vector<CCNode*> added;
    for (std::size_t s = 0; s < cases[c].size(); ++s) {
      const Step step = cases[c][s];
      if (step.op == 'a') {
        CCNode* coin = coinAt(step.x);
        added.push_back(coin);
        list.push_back(coin);
        walked.push_back(coin);
      } else if (step.op == 'r') {
        CCNode* coin = added[static_cast<std::size_t>(step.x)];
        list.remove(coin);
        walked.erase(std::remove(walked.begin(), walked.end(), coin), walked.end());
      } else {
        EXPECT_EQ(list.takeFirstBefore(step.x), walkedFirstBefore(walked, step.x)) << "case " << c << " step " << s;
      }
      ASSERT_EQ(std::vector<CCNode*>(list.begin(), list.end()), walked) << "case " << c << " step " << s;
    }
  }
}

TEST_F(PassedCoinListTest, ALongRunTakesWhatAWalkOfTheWholeListTakes) {
  // Coins made ahead of a car that mostly drives on, sometimes back; some collected.
  std::mt19937 random(85);
  std::uniform_real_distribution<float> ahead(0.0f, 120.0f);
  std::uniform_int_distribution<int> roll(0, 9);
  PassedCoinList list;
  std::vector<CCNode*> walked;
  float car = 0.0f;
  int taken = 0;
  for (int tick = 0; tick < 3000; ++tick) {
    const int r = roll(random);
    if (r < 3) {
      CCNode* coin = coinAt(car + ahead(random) - 20.0f);
      list.push_back(coin);
      walked.push_back(coin);
    } else if (r == 3 && !walked.empty()) {
      CCNode* coin = walked[static_cast<std::size_t>(roll(random)) % walked.size()];
      list.remove(coin);
      walked.erase(std::remove(walked.begin(), walked.end(), coin), walked.end());
    }
    car += r == 9 ? -3.0f : 0.5f;
    CCNode* got = list.takeFirstBefore(car - 50.0f);
    ASSERT_EQ(got, walkedFirstBefore(walked, car - 50.0f)) << "tick " << tick;
    if (got) ++taken;
  }
  EXPECT_GT(taken, 100);  // the run did leave coins behind
  EXPECT_EQ(std::vector<CCNode*>(list.begin(), list.end()), walked);
}

}  // namespace
