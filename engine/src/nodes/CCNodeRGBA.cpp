/*
 * Keeps a node's own (real) opacity and colour apart from the displayed ones, which are the real
 * values scaled by the parent's. The setters store the real value, then, when cascading is on,
 * rescale it and push the result down to children that implement CCRGBAProtocol. The update
 * methods leave the real values alone, so a parent's fade can be undone without loss.
 */
#include "nodes/CCNodeRGBA.h"

namespace cocos2d {

CCNodeRGBA::CCNodeRGBA() = default;
CCNodeRGBA::~CCNodeRGBA() = default;

CCNodeRGBA* CCNodeRGBA::create() {
  auto* node = new CCNodeRGBA();
  if (node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool CCNodeRGBA::init() {
  if (!CCNode::init()) return false;
  m_cDisplayedOpacity = m_cRealOpacity = 255;
  m_tDisplayedColor = m_tRealColor = ccWHITE;
  m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = false;
  return true;
}

// 255 and white are the neutral factors: they stand in for no parent, a parent without
// CCRGBAProtocol, or one that does not cascade.
GLubyte CCNodeRGBA::parentDisplayedOpacity() {
  auto* parent = dynamic_cast<CCRGBAProtocol*>(m_pParent);
  return parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
}

ccColor3B CCNodeRGBA::parentDisplayedColor() {
  auto* parent = dynamic_cast<CCRGBAProtocol*>(m_pParent);
  return parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : ccWHITE;
}

void CCNodeRGBA::setOpacity(GLubyte opacity) {
  m_cDisplayedOpacity = m_cRealOpacity = opacity;
  if (m_bCascadeOpacityEnabled) updateDisplayedOpacity(parentDisplayedOpacity());
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
  // The product is computed as int and rounds down: 128 under a parent at 128 gives 16384 / 255 =
  // 64.
  m_cDisplayedOpacity = static_cast<GLubyte>(m_cRealOpacity * parentOpacity / 255);
  if (!m_bCascadeOpacityEnabled || !m_pChildren) return;
  for (CCObject* object : m_pChildren->data()) {
    if (auto* child = dynamic_cast<CCRGBAProtocol*>(object)) child->updateDisplayedOpacity(m_cDisplayedOpacity);
  }
}

void CCNodeRGBA::setColor(const ccColor3B& color) {
  m_tDisplayedColor = m_tRealColor = color;
  if (m_bCascadeColorEnabled) updateDisplayedColor(parentDisplayedColor());
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
  m_tDisplayedColor.r = static_cast<GLubyte>(m_tRealColor.r * parentColor.r / 255);
  m_tDisplayedColor.g = static_cast<GLubyte>(m_tRealColor.g * parentColor.g / 255);
  m_tDisplayedColor.b = static_cast<GLubyte>(m_tRealColor.b * parentColor.b / 255);
  if (!m_bCascadeColorEnabled || !m_pChildren) return;
  for (CCObject* object : m_pChildren->data()) {
    if (auto* child = dynamic_cast<CCRGBAProtocol*>(object)) child->updateDisplayedColor(m_tDisplayedColor);
  }
}

}  // namespace cocos2d
