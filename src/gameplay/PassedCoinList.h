#pragma once
// The run's coins and gems not yet collected, in the order they were made.
// Once a tick the first of them the car has left behind goes; a floor below
// every coin's x keeps that tick from walking the whole list while nothing
// is behind. Coins stand on static bodies: their x never moves, so the floor
// stays below them until the list is walked again.
#include <cstddef>
#include <limits>
#include <vector>

namespace cocos2d {
class CCNode;
}

class PassedCoinList {
 public:
  void push_back(cocos2d::CCNode* node);
  // Takes out the first node (in the order added) whose x is below `limit`;
  // null when there is none.
  cocos2d::CCNode* takeFirstBefore(float limit);
  // Takes out `node` wherever it stands (a coin collected).
  void remove(cocos2d::CCNode* node);

  bool empty() const { return nodes.empty(); }
  std::size_t size() const { return nodes.size(); }
  auto begin() const { return nodes.begin(); }
  auto end() const { return nodes.end(); }

 private:
  std::vector<cocos2d::CCNode*> nodes;
  // No node's x is below it (taking nodes out only raises the true least x).
  float floorX = std::numeric_limits<float>::infinity();
};
