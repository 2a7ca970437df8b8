/*
 * Holds the run's nodes and finds the first one left of a limit, using a lower bound on x to avoid
 * needless walks.
 */
#include "gameplay/PassedCoinList.h"

#include <algorithm>

#include "cocos2d.h"

void PassedCoinList::push_back(cocos2d::CCNode* node) {
  nodes.push_back(node);
  floorX = std::min(floorX, node->getPositionX());
}

cocos2d::CCNode* PassedCoinList::takeFirstBefore(float limit) {
  if (!(floorX < limit)) return nullptr;
  float least = std::numeric_limits<float>::infinity();
  for (auto it = nodes.begin(); it != nodes.end(); ++it) {
    const float x = (*it)->getPositionX();
    if (x < limit) {
      cocos2d::CCNode* node = *it;
      // floorX stays as it is: this walk stopped before seeing every x, and a floor that is too
      // low still holds.
      nodes.erase(it);
      return node;
    }
    least = std::min(least, x);
  }
  floorX = least;  // walked the whole list: the floor is its least x now
  return nullptr;
}

void PassedCoinList::remove(cocos2d::CCNode* node) {
  nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
}
