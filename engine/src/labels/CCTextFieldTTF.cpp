/*
 * Makes a text label editable through the input method and shows a placeholder while the text is
 * empty. Typed bytes and deletions arrive through insertText and deleteBackward, are offered to
 * the delegate first, and then change m_string. Edits end in refresh, which renders the displayed
 * text and picks the colour for text or placeholder. A delegate that returns true takes over or
 * refuses the action, and the field does nothing more.
 */
#include "labels/CCTextFieldTTF.h"

#include "labels/Utf8.h"

namespace cocos2d {

CCTextFieldTTF::CCTextFieldTTF() = default;

CCTextFieldTTF::~CCTextFieldTTF() = default;

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder,
                                                         const CCSize& dimensions,
                                                         CCTextAlignment alignment,
                                                         const char* fontName, float fontSize) {
  auto* field = new CCTextFieldTTF();
  if (field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
    field->autorelease();
    return field;
  }
  delete field;
  return nullptr;
}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder,
                                                         const char* fontName, float fontSize) {
  return textFieldWithPlaceHolder(placeholder, CCSizeZero, kCCTextAlignmentCenter, fontName,
                                  fontSize);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                         CCTextAlignment alignment, const char* fontName,
                                         float fontSize) {
  // Set first, because initWithString already renders.
  m_placeholder = placeholder ? placeholder : "";
  if (!initWithString("", fontName, fontSize, dimensions, alignment)) return false;
  // initWithString does not choose between the two colours, so this call is needed even if the
  // picture is unchanged.
  refresh();
  return true;
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName,
                                         float fontSize) {
  return initWithPlaceHolder(placeholder, CCSizeZero, kCCTextAlignmentCenter, fontName, fontSize);
}

const std::string& CCTextFieldTTF::displayedText() const {
  return m_string.empty() ? m_placeholder : m_string;
}

void CCTextFieldTTF::refresh() {
  updateTexture();
  // The qualified call matters: this class's own setColor calls refresh and would recurse without
  // end.
  CCLabelTTF::setColor(m_string.empty() ? m_placeholderColor : m_textColor);
}

void CCTextFieldTTF::setString(const char* text) {
  m_string = text ? text : "";
  refresh();
}

int CCTextFieldTTF::getCharCount() const {
  // Counts code points, not bytes, so a two-byte "é" counts as one.
  return static_cast<int>(text::decodeUtf8(m_string).size());
}

void CCTextFieldTTF::setPlaceHolder(const char* placeholder) {
  m_placeholder = placeholder ? placeholder : "";
  refresh();
}

void CCTextFieldTTF::setColorSpaceHolder(const ccColor3B& color) {
  m_placeholderColor = color;
  refresh();
}

void CCTextFieldTTF::setColor(const ccColor3B& color) {
  // Stored even while the placeholder is showing; it appears once there is text.
  m_textColor = color;
  refresh();
}

bool CCTextFieldTTF::attachWithIME() { return CCIMEDelegate::attachWithIME(); }

bool CCTextFieldTTF::detachWithIME() { return CCIMEDelegate::detachWithIME(); }

bool CCTextFieldTTF::canAttachWithIME() {
  // Without a delegate attaching is allowed; a delegate refuses by returning true.
  return !(m_delegate && m_delegate->onTextFieldAttachWithIME(this));
}

bool CCTextFieldTTF::canDetachWithIME() {
  return !(m_delegate && m_delegate->onTextFieldDetachWithIME(this));
}

void CCTextFieldTTF::insertText(const char* text, int length) {
  if (!text || length <= 0) return;
  // The delegate is asked before the text changes, so it sees the field as it was. The length is
  // in bytes, and text need not end in a null.
  if (m_delegate && m_delegate->onTextFieldInsertText(this, text, length)) return;
  m_string.append(text, static_cast<size_t>(length));
  refresh();
}

void CCTextFieldTTF::deleteBackward() {
  const size_t length = text::lastCharacterLength(m_string);
  // With nothing to delete the delegate is not called.
  if (length == 0) return;
  // For "aé", three bytes long, length is 2: deleted holds the "é" and the erase below leaves "a".
  // Removing a single byte would leave broken UTF-8.
  const std::string deleted = m_string.substr(m_string.size() - length);
  if (m_delegate &&
      m_delegate->onTextFieldDeleteBackward(this, deleted.c_str(), static_cast<int>(length))) {
    return;
  }
  m_string.erase(m_string.size() - length);
  refresh();
}

void CCTextFieldTTF::draw() {
  if (m_delegate && m_delegate->onDraw(this)) return;
  CCLabelTTF::draw();
}

}  // namespace cocos2d
