#pragma once
// Anything that shows a text that can be set.

namespace cocos2d {

class CCLabelProtocol {
 public:
  virtual ~CCLabelProtocol() = default;
  virtual void setString(const char* label) = 0;
  virtual const char* getString() = 0;
};

}  // namespace cocos2d
