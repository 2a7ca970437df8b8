#include "garage/NodeCenterPoint.h"

using cocos2d::CCPoint;
using cocos2d::CCSize;

CCPoint toNodeCenterPoint(const CCPoint& point, const cocos2d::CCNode* node, float scale) {
  const CCSize size = node->getContentSize();
  if (scale == 0) return CCPoint(size.width / 2, size.height / 2);  // a part without a scale sits at the centre
  return CCPoint(size.width / 2 + point.x * size.height / scale, size.height / 2 + point.y * size.height / scale);
}

CCPoint fromNodeCenterPoint(const CCPoint& point, const cocos2d::CCNode* node, float scale) {
  const CCSize size = node->getContentSize();
  if (size.height <= 0 || scale == 0) return CCPoint(0, 0);  // an empty node has no frame to leave
  return CCPoint((point.x - size.width / 2) * scale / size.height, (point.y - size.height / 2) * scale / size.height);
}
