#pragma once
// Keeps the text-input delegates and the one attached to the IME, and tells
// the host when text input should start or stop.
#include <functional>
#include <string>
#include <vector>

namespace cocos2d {

class CCIMEDelegate;

class CCIMEDispatcher {
 public:
  static CCIMEDispatcher* sharedDispatcher();

  void addDelegate(CCIMEDelegate* delegate);
  void removeDelegate(CCIMEDelegate* delegate);
  bool attachDelegateWithIME(CCIMEDelegate* delegate);
  bool detachDelegateWithIME(CCIMEDelegate* delegate);
  CCIMEDelegate* attachedDelegate() const { return m_attached; }

  void dispatchInsertText(const char* text, int length);
  void dispatchDeleteBackward();
  const char* getContentText();

  // The host's switch for text input (on when a delegate attaches).
  using TextInputSwitch = std::function<void(bool on)>;
  void setTextInputSwitch(TextInputSwitch textInputSwitch);
  bool isTextInputOn() const { return m_textInputOn; }

 private:
  CCIMEDispatcher() = default;
  void switchTextInput(bool on);

  std::vector<CCIMEDelegate*> m_delegates;
  CCIMEDelegate* m_attached = nullptr;
  TextInputSwitch m_switch;
  bool m_textInputOn = false;
};

}  // namespace cocos2d
