#pragma once
// Receiver of typed text. attachWithIME makes it the one target of text
// input and asks the host to start text input; detachWithIME stops it.
#include <string>

namespace cocos2d {

class CCIMEDelegate {
 public:
  CCIMEDelegate();
  CCIMEDelegate(const CCIMEDelegate&) = delete;
  CCIMEDelegate& operator=(const CCIMEDelegate&) = delete;
  virtual ~CCIMEDelegate();

  virtual bool attachWithIME();
  virtual bool detachWithIME();

 protected:
  friend class CCIMEDispatcher;

  virtual bool canAttachWithIME() { return false; }
  virtual void didAttachWithIME() {}
  virtual bool canDetachWithIME() { return false; }
  virtual void didDetachWithIME() {}

  // UTF-8 text; "\n" for the Return key.
  virtual void insertText(const char* text, int length) { (void)text; (void)length; }
  virtual void deleteBackward() {}
  virtual const char* getContentText() { return ""; }
};

}  // namespace cocos2d
