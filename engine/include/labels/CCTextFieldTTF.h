#pragma once
// An editable system-font text. While empty it shows its placeholder in
// grey. attachWithIME makes it the target of typed text; the delegate may
// refuse attaching, detaching, each insertion (Return arrives as "\n") and
// each backward delete.
#include <string>

#include "input/CCIMEDelegate.h"
#include "labels/CCLabelTTF.h"

namespace cocos2d {

class CCTextFieldTTF;

class CCTextFieldDelegate {
 public:
  virtual ~CCTextFieldDelegate() = default;
  // Each hook returns true to refuse.
  virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) {
    (void)sender;
    return false;
  }
  virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) {
    (void)sender;
    return false;
  }
  virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int length) {
    (void)sender;
    (void)text;
    (void)length;
    return false;
  }
  virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* deletedText,
                                         int length) {
    (void)sender;
    (void)deletedText;
    (void)length;
    return false;
  }
  virtual bool onDraw(CCTextFieldTTF* sender) {
    (void)sender;
    return false;
  }
};

class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
 public:
  CCTextFieldTTF();
  ~CCTextFieldTTF() override;

  static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                  CCTextAlignment alignment, const char* fontName,
                                                  float fontSize);
  static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                  float fontSize);
  bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                           CCTextAlignment alignment, const char* fontName, float fontSize);
  bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

  int getNodeType() const override { return kCCNodeTypeTextFieldTTF; }

  CCTextFieldDelegate* getDelegate() { return m_delegate; }
  void setDelegate(CCTextFieldDelegate* delegate) { m_delegate = delegate; }

  // The typed text (the placeholder is not part of it).
  void setString(const char* text) override;
  const char* getString() override { return m_string.c_str(); }
  int getCharCount() const;

  void setPlaceHolder(const char* placeholder);
  const char* getPlaceHolder() const { return m_placeholder.c_str(); }
  void setColorSpaceHolder(const ccColor3B& color);
  const ccColor3B& getColorSpaceHolder() const { return m_placeholderColor; }

  // The typed text's colour; the placeholder keeps its own.
  void setColor(const ccColor3B& color) override;
  const ccColor3B& getColor() override { return m_textColor; }

  bool attachWithIME() override;
  bool detachWithIME() override;
  bool isAttachedWithIME() const { return m_attached; }

  void draw() override;

 protected:
  const std::string& displayedText() const override;

  bool canAttachWithIME() override;
  void didAttachWithIME() override { m_attached = true; }
  bool canDetachWithIME() override;
  void didDetachWithIME() override { m_attached = false; }
  void insertText(const char* text, int length) override;
  void deleteBackward() override;
  const char* getContentText() override { return m_string.c_str(); }

 private:
  void refresh();

  CCTextFieldDelegate* m_delegate = nullptr;  // not owned
  std::string m_placeholder;
  ccColor3B m_placeholderColor{127, 127, 127};
  ccColor3B m_textColor{255, 255, 255};
  bool m_attached = false;
};

}  // namespace cocos2d
