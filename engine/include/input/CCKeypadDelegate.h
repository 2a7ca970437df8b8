#pragma once
// Receiver of the back key. A destroyed delegate leaves the keypad dispatcher.

namespace cocos2d {

class CCKeypadDelegate {
 public:
  CCKeypadDelegate() = default;
  CCKeypadDelegate(const CCKeypadDelegate&) = delete;
  CCKeypadDelegate& operator=(const CCKeypadDelegate&) = delete;
  virtual ~CCKeypadDelegate();

  virtual void keyBackClicked() {}
};

}  // namespace cocos2d
