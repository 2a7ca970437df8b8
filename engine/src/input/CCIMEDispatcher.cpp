/*
 * Routes text input to at most one attached delegate. Delegates register themselves on
 * construction and leave on destruction, and one must be registered before it can attach.
 * Attaching and detaching ask the delegates for consent first, then change the state, then notify
 * them; the platform's text input is switched through a replaceable callback.
 */
#include "input/CCIMEDispatcher.h"

#include <algorithm>
#include <cstring>

#include "input/CCIMEDelegate.h"

namespace cocos2d {

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() {
  return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool CCIMEDelegate::detachWithIME() {
  return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
  // Never destroyed: text fields may die during static destruction.
  static auto* dispatcher = new CCIMEDispatcher();
  return dispatcher;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate) {
  if (!delegate) return;
  if (std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
    m_delegates.push_back(delegate);
  }
}

// Harmless for a delegate that was never added, since erasing an empty range does nothing.
void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate) {
  m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate),
                    m_delegates.end());
  if (m_attached == delegate) {
    // A destroyed field cannot be told it lost the IME; just stop text input.
    m_attached = nullptr;
    switchTextInput(false);
  }
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate) {
  if (!delegate) return false;
  if (std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
    return false;
  }
  if (m_attached == delegate) return true;
  if (m_attached) {
    // Both sides are asked before anything changes, so a refusal by either leaves the current
    // delegate attached.
    if (!m_attached->canDetachWithIME()) return false;
    if (!delegate->canAttachWithIME()) return false;
    CCIMEDelegate* previous = m_attached;
    // Cleared before the callback, so the old delegate already counts as detached when it is told.
    // Text input is not switched off during a handover.
    m_attached = nullptr;
    previous->didDetachWithIME();
  } else if (!delegate->canAttachWithIME()) {
    return false;
  }
  m_attached = delegate;
  switchTextInput(true);
  delegate->didAttachWithIME();
  return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate) {
  // A delegate can detach only itself; a call for one that is not attached changes nothing.
  if (!delegate || m_attached != delegate) return false;
  if (!delegate->canDetachWithIME()) return false;
  m_attached = nullptr;
  switchTextInput(false);
  delegate->didDetachWithIME();
  return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int length) {
  // The length is passed along with the text, so nothing here relies on a terminating zero.
  if (!m_attached || !text || length <= 0) return;
  m_attached->insertText(text, length);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
  if (m_attached) m_attached->deleteBackward();
}

const char* CCIMEDispatcher::getContentText() {
  return m_attached ? m_attached->getContentText() : "";
}

void CCIMEDispatcher::setTextInputSwitch(TextInputSwitch textInputSwitch) {
  m_switch = std::move(textInputSwitch);
}

void CCIMEDispatcher::switchTextInput(bool on) {
  // Recorded even when no switch is installed. A switch installed later is not called until the
  // next change.
  m_textInputOn = on;
  if (m_switch) m_switch(on);
}

}  // namespace cocos2d
