#pragma once
// Kept as a base of CCLayer only; Linux has no accelerometer input.

namespace cocos2d {

class CCAccelerometerDelegate {
 public:
  virtual ~CCAccelerometerDelegate() = default;
};

}  // namespace cocos2d
